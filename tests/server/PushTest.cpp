// The pushes players ask the server to send: reminders to friends, administrators' messages.

#include <filesystem>

#include "PushRpcPayloads.h"
#include "Protocol.h"
#include "ServerFixture.h"
#include "core/TempDir.h"

using nlohmann::json;

class Pushes : public ServerFixture {
 protected:
  // On a database file: the administrators' test starts the server again with its setting.
  void SetUp() override {
    databasePath = (_dir.path() / "zarvento.db").string();
    ServerFixture::SetUp();
  }
  void TearDown() override {
    core.reset();  // before its folder goes
  }
  TempDir _dir;
  void MakeFriends(Player& a, Player& b) {
    Send(a, {{"friends_add", {{"ids", {b.userId}}}}});
    Send(b, {{"friends_add", {{"ids", {a.userId}}}}});
  }
  int ErrorCode(const json& answer) { return answer.contains("error") ? answer["error"].value("code", 0) : 0; }
  json Remind(Player& from, const std::string& friendId, const std::string& pushId = "forged-push-id") {
    return Rpc(from, std::string(Protocol::Rpc::kSendPnToFriends), Wire::ReminderPushPayload{friendId, pushId}.Write());
  }
};

TEST_F(Pushes, AReminderReachesOnlyAMutualFriendOnItsStoredPushIdAndOncePerInterval) {
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb"), c = NewPlayer("device-cccccccc");
  Player d = NewPlayer("device-dddddddd");
  RpcPayload(b, std::string(Protocol::Rpc::kRegisterPush), {{"id", "push-of-b"}});
  MakeFriends(a, b);
  Send(a, {{"friends_add", {{"ids", {c.userId}}}}});  // a request c never answered
  MakeFriends(a, d);
  Send(d, {{"friends_block", {{"ids", {a.userId}}}}});  // d blocked a afterwards

  // Whom the reminder may not reach, whatever the payload says.
  const std::pair<std::string, int> refused[] = {
      {c.userId, 7},        // only asked, not a friend
      {d.userId, 7},        // blocked the sender
      {a.userId, 7},        // the sender itself
      {"nobody-at-all", 7}, // no such player
      {"", 3},
  };
  for (const auto& [target, code] : refused) EXPECT_EQ(ErrorCode(Remind(a, target)), code) << "target " << target;
  EXPECT_EQ(ErrorCode(Rpc(a, std::string(Protocol::Rpc::kSendPnToFriends), {{"friendId", 5}})), 3);
  EXPECT_TRUE(core->pushes.Outbox().empty()) << "a refused reminder sent something";

  EXPECT_EQ(ErrorCode(Remind(a, b.userId)), 0);
  ASSERT_EQ(core->pushes.Outbox().size(), 1u);
  const auto& push = core->pushes.Outbox().back();
  EXPECT_EQ(push.userId, b.userId);
  EXPECT_EQ(push.pushId, "push-of-b") << "the push id the client named was used";
  EXPECT_EQ(push.senderId, a.userId);

  // Rate-limited per sender: a second one inside the interval is refused, after it accepted.
  EXPECT_EQ(ErrorCode(Remind(a, b.userId)), 9);
  clock.Advance(core->config.reminderPushInterval - 1);
  EXPECT_EQ(ErrorCode(Remind(a, b.userId)), 9);
  clock.Advance(2);
  EXPECT_EQ(ErrorCode(Remind(a, b.userId)), 0);
  // The limit is the sender's own: b may remind a at once.
  EXPECT_EQ(ErrorCode(Remind(b, a.userId)), 0);
  EXPECT_EQ(core->pushes.Outbox().size(), 3u);
}

TEST_F(Pushes, OnlyAnAdministratorSendsAnAdminMessageToAPlayerNamedByPushIdOrUserId) {
  Player admin = NewPlayer("device-admin0001"), player = NewPlayer("device-player001"), other = NewPlayer("device-other0001");
  Server::ServerConfig config = TestConfig();
  config.adminUserIds = {admin.userId};
  Build(config);
  admin = {admin.userId, nullptr};
  player = {player.userId, nullptr};
  other = {other.userId, nullptr};
  Connect(admin);
  Connect(player);
  Connect(other);
  RpcPayload(player, std::string(Protocol::Rpc::kRegisterPush), {{"id", "push-of-player"}});
  auto message = [&](Player& from, const std::string& title, const std::string& content, const std::string& target) {
    return Rpc(from, std::string(Protocol::Rpc::kSendAdminMessage), Wire::AdminMessagePayload{title, content, target}.Write());
  };

  // The login data tells each client whether it may use the tool: exactly the accounts the server
  // lets send it.
  for (Player* who : {&admin, &player, &other})
    EXPECT_EQ(nlohmann::json::parse(RpcPayload(*who, "get_login_data", {{"vers", 124}}))["user_value"]["is_admin"], who == &admin)
        << who->userId;

  EXPECT_EQ(ErrorCode(message(other, "Duyuru", "Merhaba", "push-of-player")), 7);
  EXPECT_EQ(ErrorCode(message(player, "Duyuru", "Merhaba", "push-of-player")), 7);
  EXPECT_TRUE(core->pushes.Outbox().empty());

  EXPECT_EQ(ErrorCode(message(admin, "Duyuru", "Merhaba", "push-of-player")), 0);
  EXPECT_EQ(ErrorCode(message(admin, "Duyuru", "İkinci satır\nile", other.userId)), 0);
  ASSERT_EQ(core->pushes.Outbox().size(), 2u);
  EXPECT_EQ(core->pushes.Outbox()[0].userId, player.userId);
  EXPECT_EQ(core->pushes.Outbox()[0].content, "Merhaba");
  EXPECT_EQ(core->pushes.Outbox()[1].userId, other.userId);

  const std::tuple<std::string, std::string, std::string, int> bad[] = {
      {"", "Merhaba", "push-of-player", 3},
      {"Duyuru", "", "push-of-player", 3},
      {"Du\tyuru", "Merhaba", "push-of-player", 3},
      {std::string(200, 'x'), "Merhaba", "push-of-player", 3},
      {"Duyuru", "Merhaba", "", 3},
      {"Duyuru", "Merhaba", "no-such-push-id", 5},
  };
  for (const auto& [title, content, target, code] : bad)
    EXPECT_EQ(ErrorCode(message(admin, title, content, target)), code) << title << "/" << content << "/" << target;
  EXPECT_EQ(ErrorCode(Rpc(admin, std::string(Protocol::Rpc::kSendAdminMessage), {{"title", 1}})), 3);
  EXPECT_EQ(core->pushes.Outbox().size(), 2u);
}
