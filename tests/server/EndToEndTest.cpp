// The real server in-process on a free loopback port: HTTP, device authentication, the socket,
// and two protocol clients playing a whole match against each other.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <thread>

#include "FirstCardPlayer.h"
#include "Protocol.h"
#include "ServerCore.h"
#include "TestClient.h"
#include "ServerDataDir.h"
#include "TestDatabase.h"
#include "net/GameServer.h"

namespace http = boost::beast::http;
using nlohmann::json;
namespace Op = Protocol::OpCode;

// Gives each test a running server of its own on a fresh data directory, and reaches it through
// TestClient over HTTP and sockets. In the match test two clients sign in and are paired by
// sending the same search, then a Seat for each reads pushed frames, passes them to
// FirstCardPlayer and throws on its turn until the record frame arrives. The two must play at the
// same time, because each waits for the other's throws. What they saw is then compared with
// balances read inside the server. The other tests check the answers to sign-in, socket, page,
// storage, social and store requests.
class EndToEnd : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = ServerDataDir::Fresh("e2e");
    Server::ServerConfig config = Server::ServerConfig::Defaults();
    // Port 0 lets the system pick a free port, so the number to connect to is known only from what
    // Start returns.
    config.listenPort = 0;
    config.dataDir = _dir.string();
    config.database = TestDatabase::ForServer();
    config.botWait = 300;  // the two clients must find each other, not bots
    config.botDelay = 0.05;
    config.startGrace = 0;
    config.roundGrace = 0;
    config.threads = 2;
    server = std::make_unique<Server::GameServer>(config);
    port = server->Start();
  }
  // The server works in this directory until it is stopped, so both are handed over together.
  void TearDown() override { ServerDataDir::StopAndRemove(server, _dir); }

  std::unique_ptr<Server::GameServer> server;
  int port = 0;

 private:
  std::filesystem::path _dir;
};

namespace {
// One player's side of the table, played as a client would: throw the first card on every turn.
struct Seat : FirstCardPlayer {
  explicit Seat(TestClient& c) : client(c) {}

  // Held by reference: the client must outlive the seat.
  TestClient& client;
  // Counts the throws of both players, since an accepted throw is pushed to each of them; the two
  // seats must therefore end with the same number.
  int throwsAccepted = 0;
  std::string matchId;
  bool failed = false;

  // Ends on the record frame and not on the match-over frame, because the record comes later and
  // carries the balance the test checks. The cap of 5000 frames keeps a match that never finishes
  // from looping forever.
  void Play() {
    for (int frames = 0; frames < 5000 && !record; ++frames) {
      auto frame = client.NextPush(30);
      if (!frame) {
        failed = true;
        return;
      }
      // Other pushes are passed over, though they still count towards the cap.
      if (!frame->contains("match_data")) continue;
      const json& m = (*frame)["match_data"];
      const int op = m["op_code"];
      // The match data travels as a JSON string inside the JSON frame, so it needs a parse of its
      // own.
      const json data = json::parse(m["data"].get<std::string>());
      if (op == Op::kThrowAccepted) ++throwsAccepted;
      Apply(op, data, client.userId);
      // Can be called after any frame: it does nothing off turn, and it clears the turn when it
      // sends, so a frame that arrives before the answer does not cause a second throw.
      ThrowIfMyTurn(client, matchId);
    }
  }
};
}  // namespace

TEST_F(EndToEnd, TwoClientsPlayAWholeMatchOverRealSockets) {
  TestClient alice(port), bob(port);
  ASSERT_TRUE(alice.Authenticate("e2e-device-alice"));
  ASSERT_TRUE(bob.Authenticate("e2e-device-bob"));
  ASSERT_TRUE(alice.Connect(alice.token));
  ASSERT_TRUE(bob.Connect(bob.token));
  auto login = json::parse(alice.RpcPayload("get_login_data", {{"vers", 124}, {"platform", 1}}));
  EXPECT_EQ(login["user_data"]["chip"], 5000);

  const json search = {{"id", "0"}, {"point", "21"}};
  const std::string matchId = alice.RpcPayload("findcommon", search);
  ASSERT_FALSE(matchId.empty());
  ASSERT_TRUE(alice.Call({{"match_join", {{"match_id", matchId}, {"metadata", {{"bet", "100"}, {"table_id", "0"}}}}}})
                  .contains("match"));
  // The same search from the second client must lead to the match already waiting, which is what
  // pairs the two.
  EXPECT_EQ(bob.RpcPayload("findcommon", search), matchId);
  ASSERT_TRUE(bob.Call({{"match_join", {{"match_id", matchId}, {"metadata", {{"bet", "100"}, {"table_id", "0"}}}}}})
                  .contains("match"));

  Seat a{alice}, b{bob};
  // Set before the thread starts, since both seats send this id with their throws.
  a.matchId = b.matchId = matchId;
  // Play blocks until a frame comes, so one thread could not play both seats in turn. After the
  // join, b can be read here without a lock.
  std::thread other([&] { b.Play(); });
  a.Play();
  other.join();
  ASSERT_FALSE(a.failed);
  ASSERT_FALSE(b.failed);
  ASSERT_TRUE(a.over && b.over);
  // A draw has no winner key; the default turns that into an empty string on both sides.
  EXPECT_EQ(a.over->value("winner", ""), b.over->value("winner", ""));
  EXPECT_EQ(a.throwsAccepted, b.throwsAccepted);
  // Two hands of four make eight throws a deal, so 48 throws are six deals.
  EXPECT_GE(a.throwsAccepted, 48) << "at least one whole round was played";

  std::int64_t chipsA = 0, chipsB = 0, ledgerA = 0, ledgerB = 0;
  // The bank is read where the game itself runs, not from the test's thread. The locals are filled
  // by reference, so the test relies on the call returning only after the lambda has run.
  server->RunOnGameStrand([&](Server::ServerCore& core) {
    chipsA = core.bank.Balance(alice.userId);
    chipsB = core.bank.Balance(bob.userId);
    ledgerA = core.bank.LedgerSum(alice.userId);
    ledgerB = core.bank.LedgerSum(bob.userId);
  });
  // Both start with 5000 and stake 100. A win gives 4900 + 200 = 5100 against 4900, a draw gives
  // 5000 each, and either way the sum is 10000.
  EXPECT_EQ(chipsA + chipsB, 10000);
  EXPECT_EQ(ledgerA, chipsA);
  EXPECT_EQ(ledgerB, chipsB);
  EXPECT_EQ((*a.record)["chip"], chipsA);
  EXPECT_EQ((*b.record)["chip"], chipsB);
  const std::string winner = a.over->value("winner", "");
  if (!winner.empty()) {
    EXPECT_EQ(winner == alice.userId ? chipsA : chipsB, 5100);
  }
}

TEST_F(EndToEnd, DeviceAuthenticationChecksKeyIdAndAccount) {
  TestClient client(port);
  const std::string key = "Basic ZGVmYXVsdGtleTo=";  // "defaultkey:"
  struct Case {
    std::string authorization;
    json body;
    int status;
  };
  // The order matters: the first row creates the account that the second finds with create off.
  // The later rows each spoil one thing: the key, the id's length or characters, its presence, or
  // an id no account has.
  const Case cases[] = {
      {key, {{"id", "device-0123456789"}, {"create", true}}, 200},
      {key, {{"id", "device-0123456789"}, {"create", false}}, 200},
      {"Basic d3Jvbmc6", {{"id", "device-0123456789"}, {"create", true}}, 401},
      {"", {{"id", "device-0123456789"}, {"create", true}}, 401},
      {key, {{"id", "short"}, {"create", true}}, 400},
      {key, {{"id", std::string(129, 'x')}, {"create", true}}, 400},
      {key, {{"id", "device\n0123456789"}, {"create", true}}, 400},
      {key, {{"create", true}}, 400},
      {key, {{"id", "device-unknown-000"}, {"create", false}}, 404},
  };
  std::string firstUser;
  for (const auto& c : cases) {
    std::map<std::string, std::string> headers;
    // An empty entry stands for a request with no Authorization header at all, not one with an
    // empty value.
    if (!c.authorization.empty()) headers["Authorization"] = c.authorization;
    auto result = client.Http(http::verb::post, "/v1/auth/device", c.body.dump(), headers);
    EXPECT_EQ(result.status, c.status) << c.body.dump();
    auto answer = json::parse(result.body, nullptr, false);
    if (c.status != 200) {
      EXPECT_TRUE(answer["error"].contains("code")) << result.body;
      continue;
    }
    // Only the first accepted row may report a new account; each later one must give the same user
    // and created as false.
    if (firstUser.empty()) {
      firstUser = answer["user_id"];
      EXPECT_EQ(answer["created"], true);
    } else {
      EXPECT_EQ(answer["user_id"], firstUser) << "the same device signs in to the same account";
      EXPECT_EQ(answer["created"], false);
    }
    EXPECT_GT(answer["expire_time"].get<std::int64_t>(), answer["create_time"].get<std::int64_t>());
  }
  EXPECT_EQ(client.Http(http::verb::post, "/v1/auth/device", "not json", {{"Authorization", key}}).status, 400);
}

TEST_F(EndToEnd, SocketRefusesForgedTokensBeforeTheUpgrade) {
  TestClient client(port);
  EXPECT_FALSE(client.Connect("forged-token"));
  EXPECT_FALSE(client.Connect(""));
  ASSERT_TRUE(client.Authenticate("device-socket-1234"));
  // The client that was refused twice connects once it holds a real token, so a refusal leaves it
  // usable.
  ASSERT_TRUE(client.Connect(client.token));
  EXPECT_TRUE(client.Call({{"ping", json::object()}}).contains("pong"));
  // A frame that is not JSON gets an error and the socket still answers.
  client.Send(json("garbage"));
  auto error = client.Read();
  ASSERT_TRUE(error.has_value());
  EXPECT_TRUE(error->contains("error"));
  EXPECT_TRUE(client.Call({{"ping", json::object()}}).contains("pong"));
}

TEST_F(EndToEnd, WebFilesPicturesAndStorage) {
  TestClient client(port);
  auto bad = client.Http(http::verb::get, "/site/bad.txt");
  EXPECT_EQ(bad.status, 200);
  EXPECT_NE(bad.body.find('\n'), std::string::npos);
  // The first page carries a query, which must not keep the file from being found.
  for (const char* page : {"/site/friend.html?some-user", "/site/pp.html", "/site/privacy-policy.html"}) {
    auto result = client.Http(http::verb::get, page);
    EXPECT_EQ(result.status, 200) << page;
    EXPECT_NE(result.body.find("<html"), std::string::npos) << page;
  }
  EXPECT_EQ(client.Http(http::verb::get, "/site/../zarvento.db").status, 404);
  auto picture = client.Http(http::verb::get, "/pictures/1234567890/picture?type=large");
  EXPECT_EQ(picture.status, 200);
  // A PNG file starts with one non-text byte followed by these three letters, hence the offset of
  // 1.
  EXPECT_EQ(picture.body.substr(1, 3), "PNG");

  ASSERT_TRUE(client.Authenticate("device-storage-1234"));
  const std::map<std::string, std::string> bearer = {{"Authorization", "Bearer " + client.token}};
  struct Case {
    std::string target;
    std::map<std::string, std::string> headers;
    int status;
  };
  // The rows with a bad path carry a valid token, so 400 can only come from the path: a parent
  // step, plain or percent-encoded, an empty part, an empty name or a space.
  const Case cases[] = {
      {"/storage/reports/user/log-1.txt", bearer, 200},
      {"/storage/reports/user/log-1.txt", {}, 401},
      {"/storage/reports/user/log-1.txt", {{"Authorization", "Bearer forged"}}, 401},
      {"/storage/reports/../secrets", bearer, 400},
      {"/storage/reports/a//b", bearer, 400},
      {"/storage/reports/%2e%2e/x", bearer, 400},
      {"/storage/reports/", bearer, 400},
      {"/storage/reports/a b", bearer, 400},
  };
  for (const auto& c : cases)
    EXPECT_EQ(client.Http(http::verb::put, c.target, "log text", c.headers).status, c.status) << c.target;
  EXPECT_EQ(client.Http(http::verb::get, "/nothing-here").status, 404);
}

TEST_F(EndToEnd, SocialStandInSignsInAndAnswersTheProfileQuery) {
  TestClient client(port);
  auto login = client.Http(http::verb::get, "/social/login?name=Ali%20Veli&email=ali%40example.com");
  ASSERT_EQ(login.status, 200);
  auto account = json::parse(login.body);
  // The token from the login answer is what ties this query to the name and email given there.
  auto me = client.Http(http::verb::get, "/social/me?fields=name,email,first_name&access_token=" +
                                             account["access_token"].get<std::string>());
  ASSERT_EQ(me.status, 200);
  auto profile = json::parse(me.body);
  EXPECT_EQ(profile["name"], "Ali Veli");
  // The first name is the part of the decoded name before the space.
  EXPECT_EQ(profile["first_name"], "Ali");
  EXPECT_EQ(profile["email"], "ali@example.com");
  EXPECT_EQ(profile["id"], account["user_id"]);
  EXPECT_EQ(client.Http(http::verb::get, "/social/me?access_token=forged").status, 401);
  auto receipt = client.Http(http::verb::post, "/store/purchase", json{{"product_id", "coin50k"}}.dump());
  ASSERT_EQ(receipt.status, 200);
  EXPECT_TRUE(json::parse(receipt.body).contains("purchase_token"));
}
