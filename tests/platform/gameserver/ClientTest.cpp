/*
 * Drives the game server client over loopback connections, against a TestServer or, for answers
 * past the size cap, an OversizedAnswerPeer. Calls return futures that finish later, so tests wait
 * through WaitFor or Await before they read a result. Socket tests mostly start from
 * ConnectedSocket, then steer the server side through its peers or a frame handler and check the
 * calls, the events and the log. Callbacks may run on another thread than the test, so what they
 * share with it is atomic or guarded by a mutex.
 */
#include <gtest/gtest.h>

#include <atomic>

#include "platform/gameserver/Client.h"
#include "platform/gameserver/GameServerLog.h"
#include "platform/gameserver/Socket.h"
#include "platform/loop/MainLoop.h"
#include "platform/gameserver/HttpExchange.h"
#include "support/OversizedAnswerPeer.h"
#include "support/TestServer.h"
#include "support/WaitFor.h"

using nlohmann::json;

namespace {

// SetUp gives the server and the session the same token, so a plain connect is accepted. The
// members are destroyed in reverse order, so the client goes before the server it talks to.
class GameServerClientTest : public ::testing::Test {
 protected:
  // The main loop is one instance for the whole process, so it is reset before each test. If the
  // ASSERT fails, gtest skips the test body but still runs TearDown.
  void SetUp() override {
    MainLoop::Instance().Reset();
    server.RequireToken("tok123");
    auto made = Client::FromUrl(server.Url(), "serverkey");
    ASSERT_TRUE(made.ok());
    client = std::move(made.value());
    // The sink captures this fixture and may be called while the test thread reads the lines,
    // hence the lock.
    GameServerLog::SetSink([this](const std::string& line) {
      std::lock_guard lock(logMutex);
      logLines.push_back(line);
    });
  }
  // Both settings are static and outlive the fixture. Without the first line the log would keep
  // calling a lambda whose fixture is gone; without the second, the 20 ms ping interval of the
  // keep-alive test would carry over into later tests.
  void TearDown() override {
    GameServerLog::SetSink(nullptr);
    Socket::SetPingInterval(std::chrono::seconds(15));
  }

  // Returns a socket that is connected on both sides, so a caller may use server.Peers() at once.
  // The checks are EXPECT because ASSERT can't be used in a function that returns a value.
  std::shared_ptr<ISocket> ConnectedSocket() {
    auto made = client->NewSocket();
    EXPECT_TRUE(made.ok());
    auto socket = made.value();
    // Counted before Connect because a test may connect more than once. A plain wait for a
    // non-empty list could pass on an earlier round's peer.
    const size_t peersBefore = server.Peers().size();
    auto connect = socket->Connect(session, false, 5);
    EXPECT_TRUE(WaitFor([&] { return connect.IsDone(); }));
    EXPECT_TRUE(connect.Get().ok()) << connect.Get().error().message;
    // The client may hear the handshake's answer before the test server has filed its peer.
    EXPECT_TRUE(WaitFor([&] { return server.Peers().size() > peersBefore; }));
    return socket;
  }

  // Waits for the future, then hands back its result whether it succeeded or failed, so the caller
  // must check ok() itself. A wait that runs out is recorded as a failure here, but does not stop
  // the test.
  template <class T>
  static Result<T> Await(const Future<T>& future) {
    EXPECT_TRUE(WaitFor([&] { return future.IsDone(); }));
    return future.Get();
  }

  // Copies the lines under the lock, so a caller can search them while new ones still arrive.
  std::vector<std::string> Log() {
    std::lock_guard lock(logMutex);
    return logLines;
  }

  TestServer server;
  std::unique_ptr<Client> client;
  // The first value is the token that SetUp makes the server require; it shows up again as
  // token=tok123 in the upgrade query.
  Session session{"tok123", "u1", "player", false, 100, 200};
  std::mutex logMutex;
  std::vector<std::string> logLines;
};

TEST_F(GameServerClientTest, AuthenticateDeviceReadsTheSessionOrTheServersError) {
  struct Case {
    int status;
    std::string body;
    bool ok;
    std::string message;
    int code;
  };
  // An error body supplies both message and code. When a failed answer isn't JSON, the HTTP status
  // stands in for both: "HTTP 500" and 500. A 200 without a token is still a failure, with 200 as
  // its code.
  const Case cases[] = {
      {200, R"({"token":"t-1","user_id":"u9","username":"ali","created":true,"create_time":10,"expire_time":99})", true, "", 0},
      {401, R"({"error":{"code":16,"message":"server key invalid"}})", false, "server key invalid", 16},
      {400, R"({"error":{"code":3,"message":"device id invalid"}})", false, "device id invalid", 3},
      {500, "not json", false, "HTTP 500", 500},
      {200, R"({"user_id":"u9"})", false, "the server's authentication answer holds no session", 200},
  };
  for (const auto& c : cases) {
    // Serving the same path again replaces the earlier answer, so each pass sees its own case.
    server.Serve("/v1/auth/device", {c.status, c.body, "application/json"});
    auto result = Await(client->AuthenticateDevice("device-0123456789", true, ""));
    ASSERT_EQ(result.ok(), c.ok) << c.body;
    if (c.ok) {
      EXPECT_EQ(result.value().Token(), "t-1");
      EXPECT_EQ(result.value().UserId(), "u9");
      EXPECT_EQ(result.value().Username(), "ali");
      EXPECT_TRUE(result.value().Created());
      EXPECT_EQ(result.value().CreateTime(), 10);
      // The expiry time itself counts as expired: with expire_time 99 the session is good at 98
      // and over at 99.
      EXPECT_FALSE(result.value().IsExpired(98));
      EXPECT_TRUE(result.value().IsExpired(99));
    } else {
      EXPECT_EQ(result.error().message, c.message);
      EXPECT_EQ(result.error().code, c.code);
    }
  }
  // Holds the requests of the whole loop. They differ only in the answer they got, so looking at
  // the first is enough.
  auto requests = server.Requests("/v1/auth/device");
  ASSERT_FALSE(requests.empty());
  EXPECT_EQ(requests[0].method, "POST");
  // The server key is sent as the Basic user name with an empty password, hence the colon at the
  // end of the plain text.
  EXPECT_EQ(requests[0].headers["authorization"], "Basic c2VydmVya2V5Og==");  // "serverkey:"
  EXPECT_EQ(json::parse(requests[0].body), (json{{"id", "device-0123456789"}, {"create", true}, {"username", ""}}));
}

TEST_F(GameServerClientTest, AuthenticateDeviceFailsWhenNoServerListens) {
  int port;
  {
    // Lives only in this block. It supplies a port that could be bound, and its destructor has run
    // before the client dials that port.
    TestServer gone;
    port = gone.Port();
  }
  Client offline("http", "127.0.0.1", port, "k");
  auto result = Await(offline.AuthenticateDevice("device-0123456789", true, ""));
  ASSERT_FALSE(result.ok());
  EXPECT_NE(result.error().message.find("cannot reach the server"), std::string::npos);
}

// An answer over 4 MiB must fail with the same message whatever its framing, and the client must
// stop taking bytes soon after the cap instead of draining the peer.
TEST_F(GameServerClientTest, AnAuthenticationAnswerPastTheCapFailsAndIsNotReadOn) {
  using Framing = OversizedAnswerPeer::Framing;
  struct Case {
    const char* name;
    Framing framing;
    std::uint64_t announced;
    std::uint64_t sent;
  };
  // The shifts give bytes: 9 << 20 is 9 MiB and 256 << 20 is 256 MiB. Where the framing carries no
  // total length, announced is 0. The second case announces more than it sends, so the peer could
  // never complete that body.
  const Case cases[] = {
      {"9 MiB with its length", Framing::Length, 9ull << 20, 9ull << 20},
      {"1 GB announced, 256 MiB sent", Framing::Length, 1ull << 30, 256ull << 20},
      {"chunks without end", Framing::Chunked, 0, 256ull << 20},
      {"no length, up to the end", Framing::UntilClose, 0, 256ull << 20},
  };
  for (const auto& c : cases) {
    OversizedAnswerPeer peer(c.framing, c.announced, c.sent);
    Client hostile("http", "127.0.0.1", peer.Port(), "k");
    auto result = Await(hostile.AuthenticateDevice("device-0123456789", true, ""));
    ASSERT_FALSE(result.ok()) << c.name;
    EXPECT_EQ(result.error().message, "the answer is larger than 4 MiB") << c.name;
    // Shows that the failure came from the answer and not from a request that never arrived.
    EXPECT_TRUE(peer.GotRequest()) << c.name;
    std::uint64_t taken = peer.BodyBytesTaken();
    // The peer counts bytes it got rid of, including those still in socket buffers that the client
    // never read, so the bound is the cap plus that slack. A body no larger than the bound would
    // pass without proving anything, so the check is left out for it.
    if (c.sent > HttpExchange::kMaxAnswerBytes + OversizedAnswerPeer::kSocketSlack) {
      EXPECT_LE(taken, HttpExchange::kMaxAnswerBytes + OversizedAnswerPeer::kSocketSlack) << c.name;
    }
    std::printf("[ %s ] the peer got rid of %llu body bytes\n", c.name, static_cast<unsigned long long>(taken));
  }
}

// The cap is inclusive. The error text tells which stage refused the answer: a size check that was
// off by one would report "larger than 4 MiB" instead of the missing session.
TEST_F(GameServerClientTest, AnAuthenticationAnswerAtTheCapIsReadWhole) {
  // 4 MiB of 'x' is read to its end and only then refused as no session.
  OversizedAnswerPeer peer(OversizedAnswerPeer::Framing::Length, HttpExchange::kMaxAnswerBytes,
                           HttpExchange::kMaxAnswerBytes);
  Client atCap("http", "127.0.0.1", peer.Port(), "k");
  auto result = Await(atCap.AuthenticateDevice("device-0123456789", true, ""));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message, "the server's authentication answer holds no session");
  EXPECT_EQ(peer.BodyBytesTaken(), HttpExchange::kMaxAnswerBytes);
}

TEST_F(GameServerClientTest, ConnectRaisesConnectedAndSendsTheTokenAndStatus) {
  auto socket = client->NewSocket().value();
  std::atomic<int> connected = 0;
  socket->SetOnConnected([&] { ++connected; });
  auto connect = socket->Connect(session, false, 5);
  EXPECT_TRUE(socket->IsConnecting());
  ASSERT_TRUE(Await(connect).ok());
  // Read without a wait, so the handler has to run before the connect future is done.
  EXPECT_EQ(connected, 1);
  EXPECT_TRUE(socket->IsConnected());
  EXPECT_EQ(server.LastSocketQuery(), "token=tok123&status=false");

  // A second Connect on a live socket reports its refusal through its own future.
  auto again = Await(socket->Connect(session, false, 5));
  ASSERT_FALSE(again.ok());
  EXPECT_EQ(again.error().message, "socket is already connected");
}

// The server wants "tok123", so it turns this token down at the upgrade. The HTTP status becomes
// the error code, and the closed event is raised even though the socket was never connected.
TEST_F(GameServerClientTest, ConnectWithARefusedTokenFailsAndRaisesClosed) {
  auto socket = client->NewSocket().value();
  std::atomic<int> closed = 0;
  socket->SetOnClosed([&] { ++closed; });
  auto result = Await(socket->Connect(Session("forged", "u1", "p", false, 0, 9), false, 5));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().code, 401);
  EXPECT_FALSE(socket->IsConnected());
  EXPECT_FALSE(socket->IsConnecting());
  EXPECT_EQ(closed, 1);
}

// The server leaves the upgrade unanswered, so only the client's own timer can end the connect.
// The last argument of Connect is that limit in seconds; 1 keeps the test short.
TEST_F(GameServerClientTest, ConnectTimesOutWhenTheServerNeverUpgrades) {
  server.HangUpgrades(true);
  auto socket = client->NewSocket().value();
  std::atomic<int> closed = 0;
  socket->SetOnClosed([&] { ++closed; });
  auto result = Await(socket->Connect(session, false, 1));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message, "connect timed out");
  EXPECT_FALSE(socket->IsConnecting());
  EXPECT_EQ(closed, 1);
}

TEST_F(GameServerClientTest, AnswersReachTheirOwnCallsWhenTheyComeBackInAnotherOrder) {
  // The server holds three calls and answers them last first.
  std::mutex m;
  std::vector<json> held;
  server.OnFrame([&](TestSocketPeer& peer, const json& envelope) {
    std::lock_guard lock(m);
    held.push_back(envelope);
    // The first two frames are only stored. The third sets off the answers in the order c, b, a.
    if (held.size() < 3) return;
    for (auto it = held.rbegin(); it != held.rend(); ++it) {
      std::string id = (*it)["rpc"]["id"];
      // The cid is copied back unchanged, since it is what ties an answer to its call.
      peer.Send(json{{"cid", (*it)["cid"]}, {"rpc", {{"id", id}, {"payload", "answer to " + id}}}}.dump());
    }
  });
  auto socket = ConnectedSocket();
  auto a = socket->Rpc("a", std::string(R"({"x":1})"));
  auto b = socket->Rpc("b");
  auto c = socket->Rpc("c");
  // The call answered last is awaited first, so a client that matched answers by arrival would
  // return "answer to c" here.
  EXPECT_EQ(Await(a).value(), "answer to a");
  EXPECT_EQ(Await(b).value(), "answer to b");
  EXPECT_EQ(Await(c).value(), "answer to c");

  auto received = server.Peers().at(0)->Received();
  ASSERT_EQ(received.size(), 3u);
  EXPECT_EQ(received[0]["rpc"], (json{{"id", "a"}, {"payload", R"({"x":1})"}}));
  // An Rpc without a payload leaves the key out of the envelope; it does not send null or an empty
  // string.
  EXPECT_FALSE(received[1]["rpc"].contains("payload"));
  EXPECT_NE(received[0]["cid"], received[1]["cid"]);
}

// The test server answers an rpc it has no script for with code 5. Unlike in the refused connect,
// the code comes from the error in the answer and not from an HTTP status.
TEST_F(GameServerClientTest, AServerErrorAnswerFailsTheCallWithItsMessageAndCode) {
  auto socket = ConnectedSocket();
  auto result = Await(socket->Rpc("unknown"));
  ASSERT_FALSE(result.ok());
  EXPECT_EQ(result.error().message, "rpc not found");
  EXPECT_EQ(result.error().code, 5);
}

TEST_F(GameServerClientTest, ACloseFailsEveryPendingCall) {
  server.OnFrame([](TestSocketPeer&, const json&) {});  // never answers
  // The first round closes from the server, the second from the client; pending calls must fail
  // either way.
  for (bool serverSide : {true, false}) {
    auto socket = ConnectedSocket();
    std::atomic<int> closed = 0;
    socket->SetOnClosed([&] { ++closed; });
    auto first = socket->Rpc("slow");
    auto second = socket->JoinMatch("m1");
    // Both frames must have reached the server before the close, or the calls might fail for not
    // being sent instead of for being pending. The newest peer is at the back of the list.
    ASSERT_TRUE(WaitFor([&] { return server.Peers().back()->Received().size() == 2; }));
    Future<Unit> close;
    if (serverSide) server.Peers().back()->Close();
    else close = socket->Close();
    EXPECT_FALSE(Await(first).ok());
    EXPECT_FALSE(Await(second).ok());
    EXPECT_TRUE(WaitFor([&] { return closed == 1; }));
    EXPECT_FALSE(socket->IsConnected());
    if (!serverSide) {
      EXPECT_TRUE(Await(close).ok());
    }
    // A call made after the close has to fail with its own message instead of waiting for an
    // answer that can't come.
    auto after = Await(socket->Rpc("any"));
    ASSERT_FALSE(after.ok());
    EXPECT_EQ(after.error().message, "socket is not connected");
  }
}

// Sends eight frames, of which just two reach the match state handler: the one whose fields have
// wrong types and the well-formed last one. A match_data that is no object, such as 5, raises
// nothing.
TEST_F(GameServerClientTest, HostileFramesAreDroppedAndTheSocketStaysUp) {
  std::mutex m;
  std::vector<MatchState> states;
  server.AnswerRpc("ccu", R"({"ccu":7})");
  auto socket = ConnectedSocket();
  socket->SetOnReceivedMatchState([&](const MatchState& s) {
    std::lock_guard lock(m);
    states.push_back(s);
  });
  auto peer = server.Peers().at(0);
  peer->Send("not json at all");
  peer->Send("[1,2,3]");
  peer->Send(R"({"match_data": 5})");
  peer->Send(R"({"cid": "999", "rpc": {"payload": "nobody asked"}})");
  peer->Send(R"({"match_data": {"match_id": [3], "op_code": "x", "data": {"deep": 1}, "presence": []}})");
  peer->Send(R"({"notifications": {"notifications": "many"}})");
  // Goes 1000 bytes past the frame limit. It is logged and dropped, and the connection must
  // survive it.
  peer->Send(std::string(EnvelopeSocket::kMaxFrameBytes + 1000, '{'));
  peer->Send(R"({"match_data": {"match_id": "m1", "op_code": 3, "data": "{\"card\":17}"}})");

  // Sent after the bad frames, so its answer shows that the socket still reads and writes.
  auto answer = Await(socket->Rpc("ccu"));
  ASSERT_TRUE(answer.ok());
  EXPECT_EQ(answer.value(), R"({"ccu":7})");
  EXPECT_TRUE(socket->IsConnected());
  ASSERT_TRUE(WaitFor([&] {
    std::lock_guard lock(m);
    return states.size() == 2;
  }));
  EXPECT_EQ(states[0].matchId, "");  // wrong types read as empty
  EXPECT_EQ(states[0].opCode, 0);
  EXPECT_EQ(states[0].data, "");
  EXPECT_EQ(states[1].opCode, 3);
  EXPECT_EQ(states[1].data, R"({"card":17})");
  auto log = Log();
  // Searches the copy of the log taken above. The three texts belong to the frames that are no
  // JSON object, the oversized frame, and the answer with cid 999.
  auto mentions = [&](const std::string& text) {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  };
  EXPECT_TRUE(mentions("not a JSON object"));
  EXPECT_TRUE(mentions("larger than"));
  EXPECT_TRUE(mentions("matches no waiting call"));
}

TEST_F(GameServerClientTest, MatchStateAndPushesRaiseTheirEvents) {
  std::atomic<int> statusEvents = 0, notifications = 0, channelMessages = 0;
  std::mutex m;
  MatchState echoed;
  // Set only after the copy into echoed, so a test that sees it true finds the whole state there.
  std::atomic<bool> gotState = false;
  auto socket = ConnectedSocket();
  socket->SetOnReceivedMatchState([&](const MatchState& s) {
    std::lock_guard lock(m);
    echoed = s;
    gotState = true;
  });
  socket->SetOnReceivedStatusPresence([&](const StatusPresenceEvent& e) { statusEvents += static_cast<int>(e.joins.size()); });
  // Adds 1 only when the code was read correctly, so the total checks content as well as count.
  // One frame with two notifications has to raise the event twice.
  socket->SetOnReceivedNotification([&](const Notification& n) { notifications += n.code == -2; });
  socket->SetOnReceivedChannelMessage([&](const ChannelMessage& c) { channelMessages += c.senderId == "u2"; });

  // The test server echoes a match state back with "server" as its presence, which is how the
  // handler gets something to receive.
  EXPECT_TRUE(Await(socket->SendMatchState("m1", 3, R"({"card":5})")).ok());
  ASSERT_TRUE(WaitFor([&] { return gotState.load(); }));
  {
    std::lock_guard lock(m);
    EXPECT_EQ(echoed.matchId, "m1");
    EXPECT_EQ(echoed.opCode, 3);
    EXPECT_EQ(echoed.data, R"({"card":5})");
    EXPECT_EQ(echoed.presence.userId, "server");
  }
  auto peer = server.Peers().at(0);
  peer->Send(R"({"status_presence_event": {"joins": [{"user_id": "u2", "status": "{}"}], "leaves": []}})");
  peer->Send(R"({"notifications": {"notifications": [{"id": "n1", "code": -2}, {"id": "n2", "code": -2}]}})");
  peer->Send(R"({"channel_message": {"channel_id": "c", "sender_id": "u2", "content": "{}"}})");
  EXPECT_TRUE(WaitFor([&] { return statusEvents == 1 && notifications == 2 && channelMessages == 1; }));
}

TEST_F(GameServerClientTest, TheSocketPingsTheServerToKeepAlive) {
  // The interval is static, not a property of one socket, and is set before connecting so that
  // this socket starts with it. Two pings, not one, show that the timer repeats.
  Socket::SetPingInterval(std::chrono::milliseconds(20));
  auto socket = ConnectedSocket();
  auto peer = server.Peers().at(0);
  EXPECT_TRUE(WaitFor([&] { return peer->PingsReceived() >= 2; }));
  EXPECT_TRUE(socket->IsConnected());
}

// The frame handler never answers and nobody calls Close, so only the destruction of the socket
// can finish the call. Without that, code awaiting the future would hang.
TEST_F(GameServerClientTest, DroppingASocketWithoutClosingItFailsItsCalls) {
  server.OnFrame([](TestSocketPeer&, const json&) {});
  auto socket = ConnectedSocket();
  auto pending = socket->Rpc("slow");
  ASSERT_TRUE(WaitFor([&] { return server.Peers().at(0)->Received().size() == 1; }));
  socket.reset();
  EXPECT_FALSE(Await(pending).ok());
}

}  // namespace

namespace {
// Uses no fixture, so it waits on the future by hand. An https address demands TLS even on
// loopback, where plain http would be allowed.
TEST(GameServerClientTls, HttpsToAServerWithoutTlsFailsTheHandshakeInsteadOfFallingBack) {
  TestServer plain;
  plain.Serve("/v1/auth/device", {200, R"({"token":"t"})", "application/json"});
  auto client = Client::FromUrl("https://127.0.0.1:" + std::to_string(plain.Port()), "k");
  ASSERT_TRUE(client.ok());
  auto auth = client.value()->AuthenticateDevice("device-0123456789", true, "");
  ASSERT_TRUE(WaitFor([&] { return auth.IsDone(); }));
  ASSERT_FALSE(auth.Get().ok());
  EXPECT_NE(auth.Get().error().message.find("TLS handshake failed"), std::string::npos) << auth.Get().error().message;
  // A retry over plain HTTP would reach the served path and be counted here.
  EXPECT_EQ(plain.RequestCount("/v1/auth/device"), 0);
}
}  // namespace
