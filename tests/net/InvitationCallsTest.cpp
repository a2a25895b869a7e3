// The server calls of invitations: the reminder push after a login and the administrators'
// message from its popup.
#include <cstdlib>
#include <ctime>

#include "Protocol.h"
#include "net/NetworkManagerFixture.h"
#include "platform/scene/Button.h"
#include "platform/scene/InputField.h"
#include "social/SendNotifPopup.h"

namespace nmtest {
namespace {

// Pins the local hour for each test, so that the result does not depend on when the suite runs.
class InvitationCalls : public NetworkManagerFixture {
 protected:
  void SetUp() override {
    NetworkManagerFixture::SetUp();
    // The player's clock reads noon (the reminder waits for 10:00 local time).
    const char* tz = std::getenv("TZ");
    // Copied into a string because setenv may invalidate the pointer from getenv. An empty
    // optional records that TZ was not set at all.
    _oldTz = tz ? std::optional<std::string>(tz) : std::nullopt;
    std::time_t now = std::time(nullptr);
    std::tm utc{};
    gmtime_r(&now, &utc);
    // At 03 UTC this gives 45 % 24 - 12 = 9, and 3 + 9 = 12. At 20 UTC it gives 28 % 24 - 12 = -8,
    // again noon. The 36 keeps the left side positive for hour 23.
    const int offset = (12 - utc.tm_hour + 36) % 24 - 12;  // local = UTC + offset, -12..11
    // POSIX TZ strings count hours west of UTC, so the sign is turned: an offset of 9 becomes
    // "ZZZ-9".
    setenv("TZ", ("ZZZ" + std::to_string(-offset)).c_str(), 1);
    tzset();
  }
  // TZ belongs to the whole process, so it is put back for the tests that run later.
  void TearDown() override {
    if (_oldTz) setenv("TZ", _oldTz->c_str(), 1);
    else unsetenv("TZ");
    tzset();
    NetworkManagerFixture::TearDown();
  }
  static Wire::Friend Away(const std::string& id, std::int64_t seconds) {
    Wire::Friend f;
    f.user.id = id;
    f.user.metadata = Wire::UserMetadata{NetworkManager::UnixTimeNow() - seconds, "push-" + id}.Write().dump();
    return f;
  }
  std::vector<nlohmann::json> Payloads(std::string_view rpc) {
    std::vector<nlohmann::json> out;
    for (const auto& p : Socket().SentRpcPayloads(rpc)) out.push_back(p ? nlohmann::json::parse(*p) : nullptr);
    return out;
  }

 private:
  std::optional<std::string> _oldTz;
};

TEST_F(InvitationCalls, OneReminderPerLoginToTheChosenFriend) {
  StartManager();
  Run(1);
  nm->SendPushToFriends({Away("f-old", 3 * 86400), Away("f-new", 60)});
  // The same login has already sent its reminder, so this call adds nothing, although its friend
  // qualifies.
  nm->SendPushToFriends({Away("f-old", 3 * 86400)});
  Run(0.1);
  const auto sent = Payloads(Protocol::Rpc::kSendPnToFriends);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (nlohmann::json{{"friendId", "f-old"}, {"os_player_id", "push-f-old"}}));
}

TEST_F(InvitationCalls, NobodyAwayMeansNoRequestAndTheNextChoiceStillGoesOut) {
  StartManager();
  Run(1);
  nm->SendPushToFriends({Away("f-new", 60)});
  EXPECT_TRUE(Payloads(Protocol::Rpc::kSendPnToFriends).empty());
  // One second more than a day (86400) is long enough. The earlier call chose nobody and therefore
  // did not use up the login's one reminder.
  nm->SendPushToFriends({Away("f-old", 86401)});
  EXPECT_EQ(Payloads(Protocol::Rpc::kSendPnToFriends).size(), 1u);
}

TEST_F(InvitationCalls, TheAdminPopupSendsTheFieldsAsTypedAndEmptiesThemOrWaitsForAllThree) {
  StartManager();
  Run(1);
  GameObject* root = GameObject::Create("SendNotif");
  auto field = [&](const char* name) {
    return GameObject::Create(name, root)->AddComponent<InputField>();
  };
  auto* popup = root->AddComponent<SendNotifPopup>();
  popup->userId = field("UserId");
  popup->title = field("Title");
  popup->message = field("Message");
  popup->okButton = GameObject::Create("Ok", root)->AddComponent<Button>();
  popup->cancelButton = GameObject::Create("Cancel", root)->AddComponent<Button>();
  popup->nm = nm;
  popup->Awake();

  // The blanks around the id are trimmed before sending, while the line break inside the message
  // below has to arrive unchanged.
  popup->userId->SetText(" u-2 ");
  popup->title->SetText("Duyuru");
  popup->okButton->onClick.Invoke();  // no message yet
  EXPECT_TRUE(Payloads(Protocol::Rpc::kSendAdminMessage).empty());
  EXPECT_TRUE(root->activeSelf());

  popup->message->SetText("Yeni masa açıldı\nGel!");
  popup->okButton->onClick.Invoke();
  const auto sent = Payloads(Protocol::Rpc::kSendAdminMessage);
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0], (nlohmann::json{{"title", "Duyuru"}, {"content", "Yeni masa açıldı\nGel!"}, {"os_player_id", "u-2"}}));
  EXPECT_FALSE(root->activeSelf());
  EXPECT_EQ(popup->userId->text(), "");
  EXPECT_EQ(popup->message->text(), "");
}

}  // namespace
}  // namespace nmtest
