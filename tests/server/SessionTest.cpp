// The socket's envelopes and the session RPCs: what a freshly signed-in client reads, and hostile
// frames that get an error answer while the socket goes on working.
#include <ctime>

#include "Protocol.h"
#include "ServerFixture.h"

using nlohmann::json;

// Plays a signed-in client against the router: a test logs players in, sends RPCs or raw envelopes
// over their recording sockets, and checks the JSON that comes back, in places also the account or
// ledger behind it. RPC payloads are JSON text inside JSON, so they are parsed a second time.
// SetUp has already built a core; a test that needs other settings calls Build again before
// NewPlayer, because a player's socket is registered with the core it was made on.
class Session : public ServerFixture {};

TEST_F(Session, LoginDataHoldsEveryKeyTheClientReads) {
  Player p = NewPlayer("device-aaaaaaaa");
  auto login = json::parse(RpcPayload(p, "get_login_data", {{"vers", 124}, {"platform", 1}}));
  const json& user = login["user_data"];
  for (const char* key : {"chip", "daily_bonus", "user_name", "match_id", "facebook_id", "campaign_stage", "prizes",
                          "is_force", "tables", "data"})
    EXPECT_TRUE(user.contains(key)) << key;
  // TestConfig leaves startingChips alone, so this is the default; a new default changes this
  // number and the ledger check below.
  EXPECT_EQ(user["chip"], 5000);
  EXPECT_EQ(user["is_force"], false);
  EXPECT_EQ(user["tables"], json({"Çaylak-100-1000", "Amatör-1000-10000", "Usta-10000-100000", "Şampiyon-100000-1000000"}));
  const json& d = user["data"][0];
  EXPECT_EQ(d["user_id"], p.userId);
  EXPECT_TRUE(d["create_time"].is_string());
  for (const char* key : {"wins", "lost", "remove_ad", "last_buy_time", "level", "next_daily", "gamesPlayed",
                          "facebook_prize", "feedback_ban"})
    EXPECT_TRUE(d["value"].contains(key)) << key;
  EXPECT_TRUE(login["user_value"].contains("is_buyer"));
  EXPECT_EQ(core->bank.LedgerSum(p.userId), 5000) << "the starting chips are in the ledger";
}

TEST_F(Session, AskingForTheLoginDataAgainAndAgainWritesTheVisitOncePerMinute) {
  Player p = NewPlayer("device-aaaaaaaa");
  // Moves the stored visit back by writing the row itself, counting from std::time and not from
  // the fixture's fake clock, which this test never advances.
  auto setLastTime = [&](std::int64_t secondsAgo) {
    core->db.Prepare("UPDATE accounts SET last_time = ? WHERE user_id = ?")
        .Bind(1, static_cast<std::int64_t>(std::time(nullptr)) - secondsAgo)
        .Bind(2, p.userId)
        .Run();
  };
  auto lastTime = [&] { return core->accounts.Find(p.userId)->lastTime; };
  setLastTime(10);
  const std::int64_t recent = lastTime();
  for (int i = 0; i < 5; ++i) RpcPayload(p, "get_login_data", {{"vers", 124}});
  EXPECT_EQ(lastTime(), recent) << "a visit ten seconds old was written again";
  setLastTime(120);
  RpcPayload(p, "get_login_data", {{"vers", 124}});
  EXPECT_GE(lastTime(), static_cast<std::int64_t>(std::time(nullptr)) - 5) << "a visit two minutes old was not renewed";
}

TEST_F(Session, OldClientIsToldToUpdate) {
  auto config = TestConfig();
  // One above the 124 the client sends below, so is_force must be set; in the first test the same
  // 124 passes under the default minimum.
  config.minClientVersion = 125;
  Build(config);
  Player p = NewPlayer("device-aaaaaaaa");
  EXPECT_EQ(json::parse(RpcPayload(p, "get_login_data", {{"vers", 124}}))["user_data"]["is_force"], true);
}

TEST_F(Session, RemoteSettingsAreAnArrayWithTheSwitchesFirst) {
  auto config = TestConfig();
  // These join the other switches in the one object at rc[0]: both must come back as set here,
  // next to keys such as table_mult that this test doesn't set.
  config.remoteSettings = {{"info", "Hoş geldin!"}, {"ad_prize", 250}};
  Build(config);
  Player p = NewPlayer("device-aaaaaaaa");
  auto rc = json::parse(RpcPayload(p, "rc"));
  ASSERT_TRUE(rc.is_array());
  const json& r = rc[0];
  for (const char* key : {"whatDrd124", "star", "table_mult", "ad_limit", "rewarded", "ad_request", "offer", "offerTime",
                          "last_chance", "lost_ratio", "can_write_log", "ad_ratio"})
    EXPECT_TRUE(r.contains(key)) << key;
  EXPECT_TRUE(r["offerTime"].is_null());
  EXPECT_EQ(r["ad_prize"], 250);
  EXPECT_EQ(r["info"], "Hoş geldin!");
  EXPECT_EQ(r["table_mult"], 20);
}

TEST_F(Session, OnlineCountCountsPlayersNotSockets) {
  Player a = NewPlayer("device-aaaaaaaa");
  // The copy keeps a's user id, and Connect gives it a peer of its own while a.peer stays
  // connected. That makes three sockets for two users, so ccu is 2; once b drops, the two sockets
  // left still count as 1.
  Player second = a;
  Connect(second);
  Player b = NewPlayer("device-bbbbbbbb");
  EXPECT_EQ(json::parse(RpcPayload(a, "ccu"))["ccu"], 2);
  Drop(b);
  EXPECT_EQ(json::parse(RpcPayload(a, "ccu"))["ccu"], 1);
}

TEST_F(Session, SmallRpcsAnswer) {
  Player p = NewPlayer("device-aaaaaaaa");
  EXPECT_EQ(RpcPayload(p, "join"), "{}");
  EXPECT_EQ(RpcPayload(p, "register_push", {{"id", "push-123"}}), "{}");
  EXPECT_EQ(core->accounts.Find(p.userId)->pushId, "push-123");
  auto unknown = Rpc(p, "no_such_rpc");
  EXPECT_EQ(unknown["error"]["code"], Protocol::kRpcNotFound);
  EXPECT_EQ(unknown["error"]["message"], "rpc not found");
  auto pong = Send(p, {{"ping", json::object()}});
  EXPECT_TRUE(pong.contains("pong"));
}

TEST_F(Session, HostileFramesGetAnErrorAndTheSocketGoesOn) {
  Player p = NewPlayer("device-aaaaaaaa");
  // Raw strings, because Send would add a cid and emit only well-formed JSON. They run from text
  // that isn't JSON, through envelopes with no message or two, to known messages with fields of
  // the wrong type.
  const std::string frames[] = {
      "", "not json", "[1,2]", "42", "{}", R"({"cid":"1"})", R"({"cid":"1","ping":{},"rpc":{}})",
      R"({"cid":"1","nonsense":{}})", R"({"cid":{},"ping":{}})", R"({"cid":"1","ping":[]})",
      R"({"cid":"1","rpc":{"id":5}})", R"({"cid":"1","rpc":{"id":"ccu","payload":7}})",
      R"({"cid":"1","rpc":{"id":"findcommon","payload":"[1]"}})", R"({"cid":"1","match_join":{}})",
      R"({"cid":"1","match_join":{"match_id":"x","metadata":"bet"}})", R"({"cid":"1","status_follow":{"user_ids":"a"}})",
      R"({"cid":"1","friends_add":{"ids":[1,2]}})", R"({"cid":"1","friends_list":{"limit":1000}})",
      R"({"cid":"1","channel_message_send":{"channel_id":"2.a.b","content":"{}"}})",
      R"({"cid":"1","account_update":{"display_name":"a\u0001b"}})",
      R"({"cid":"1","leaderboard_records_list":{"leaderboard_id":"nope"}})",
      std::string(200000, '{'),
      // Deep nesting inside a known message must not exhaust the stack.
      R"({"cid":"1","rpc":{"id":"ccu","payload":)" + std::string(30000, '[') + std::string(30000, ']') + "}}",
      R"({"cid":"1","ping":)" + std::string(30000, '[') + std::string(30000, ']') + "}",
      // A known message, well formed, nested past what any message holds.
      [] {
        std::string body = "{}";
        // Each pass wraps one more object round the last: 40 passes make 41 levels, and the
        // envelope adds another.
        for (int i = 0; i < 40; ++i) body = R"({"a":)" + body + "}";
        return R"({"cid":"1","ping":)" + body + "}";
      }()};
  for (const auto& frame : frames) {
    // Exactly one new frame is demanded, so neither silence nor a double answer passes, even for
    // input that holds no cid. All inputs share one socket, so each also shows that the one before
    // left it working.
    const std::size_t before = p.peer->frames.size();
    core->router.Handle(*p.peer, frame);
    ASSERT_EQ(p.peer->frames.size(), before + 1) << frame.substr(0, 80);
    EXPECT_TRUE(p.peer->frames.back().contains("error")) << frame.substr(0, 80);
  }
  // Data for a match sent without a cid expects no answer, whatever it holds.
  const std::size_t before = p.peer->frames.size();
  core->router.Handle(*p.peer, R"({"match_data_send":{"match_id":"x","op_code":3,"data":"{\"thrown_card\":1}"}})");
  EXPECT_EQ(p.peer->frames.size(), before);
  EXPECT_TRUE(Send(p, {{"ping", json::object()}}).contains("pong"));
  EXPECT_FALSE(p.peer->closed);
}

TEST_F(Session, StatusUpdatesReachFollowersAndOfflineShowsAsALeave) {
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb");
  auto followed = Send(a, {{"status_follow", {{"user_ids", {b.userId, "nobody"}}}}});
  ASSERT_TRUE(followed.contains("status"));
  // Only b is reported, as "nobody" is no player's id. The current presences come in the answer
  // itself and not as a push, so the first event counted below is b's update.
  EXPECT_EQ(followed["status"]["presences"].size(), 1u);
  const std::string status = json{{"status", "1"}, {"chip", "5000"}}.dump();
  Send(b, {{"status_update", {{"status", status}}}});
  auto events = a.peer->Pushes("status_presence_event");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0]["joins"][0]["user_id"], b.userId);
  EXPECT_EQ(events[0]["joins"][0]["status"], status);
  Drop(b);
  // Pushes returns everything received so far, so the leave is the second entry. It repeats the
  // last status b set.
  events = a.peer->Pushes("status_presence_event");
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[1]["leaves"][0]["status"], status);
}
