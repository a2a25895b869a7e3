/*
 * Checks the scripted client and socket that stand in for a real server, so that other tests can
 * rely on them. A script is set on NextSocket() before NewSocket() creates the socket, and
 * LastSocket() then gives the server's side of it. Futures complete only when the main loop runs a
 * frame, while events are raised at once on the calling thread. Everything runs on one thread, so
 * plain counters and vectors are enough.
 */
#include <gtest/gtest.h>

#include "platform/gameserver/ScriptedClient.h"
#include "platform/loop/MainLoop.h"

using nlohmann::json;

namespace {

class ScriptedPeerTest : public ::testing::Test {
 protected:
  void SetUp() override { MainLoop::Instance().Reset(); }

  ScriptedClient client;
};

TEST_F(ScriptedPeerTest, AnswersCompleteOnTheNextFrameFromTheScript) {
  // Must be filled in before NewSocket, since the new socket takes its script from here.
  auto& script = client.NextSocket();
  script.AnswerRpc("ccu", R"({"ccu":4})");
  script.FailRpc("spin", {"no spins left", 7});
  script.Answer("match_join", {{"match_id", "m9"}, {"self", {{"user_id", "me"}}}});
  auto socket = client.NewSocket().value();
  socket->Connect(Session(), false, 30);
  MainLoop::Instance().RunFrame();

  auto ccu = socket->Rpc("ccu");
  auto spin = socket->Rpc("spin", std::string("{}"));
  // An rpc without a script still succeeds, with an empty payload, so a test need only script the
  // calls it cares about.
  auto unscripted = socket->Rpc("rc");
  auto match = socket->JoinMatch("m9", {{"bet", "100"}});
  EXPECT_FALSE(ccu.IsDone());  // completions go through the main loop
  MainLoop::Instance().RunFrame();
  ASSERT_TRUE(ccu.IsDone() && spin.IsDone() && unscripted.IsDone() && match.IsDone());
  EXPECT_EQ(ccu.Get().value(), R"({"ccu":4})");
  EXPECT_EQ(spin.Get().error().message, "no spins left");
  EXPECT_EQ(spin.Get().error().code, 7);
  EXPECT_EQ(unscripted.Get().value(), "");
  EXPECT_EQ(match.Get().value().matchId, "m9");
  EXPECT_EQ(match.Get().value().self.userId, "me");

  auto& peer = *client.LastSocket();
  // Payloads are recorded as optionals, so a call sent with "{}" can be told from one sent with no
  // payload at all, as in the next check.
  EXPECT_EQ(peer.SentRpcPayloads("spin"), (std::vector<std::optional<std::string>>{"{}"}));
  EXPECT_EQ(peer.SentRpcPayloads("ccu"), (std::vector<std::optional<std::string>>{std::nullopt}));
  EXPECT_EQ(peer.SentBodies("match_join").at(0), (json{{"match_id", "m9"}, {"metadata", {{"bet", "100"}}}}));
}

// A held call stays open over any number of frames until the test releases it or the connection
// ends. Either way the future completes one frame later, not at once.
TEST_F(ScriptedPeerTest, HeldCallsWaitUntilReleasedOrFailWhenTheServerCloses) {
  client.NextSocket().HoldRpc("ccu");
  auto socket = client.NewSocket().value();
  auto& peer = *client.LastSocket();
  int closed = 0;
  socket->SetOnClosed([&] { ++closed; });
  socket->Connect(Session(), false, 30);

  // No frame has run since Connect, yet the call is accepted: the socket's state changes before
  // the connect future completes.
  auto first = socket->Rpc("ccu");
  MainLoop::Instance().RunFrames(3);
  EXPECT_FALSE(first.IsDone());
  peer.ReleaseHeldRpc("ccu", R"({"ccu":1})");
  MainLoop::Instance().RunFrame();
  ASSERT_TRUE(first.IsDone());
  EXPECT_EQ(first.Get().value(), R"({"ccu":1})");

  // Holding can also be set on a live socket, without going through NextSocket.
  peer.HoldRpc("ccu");
  auto second = socket->Rpc("ccu");
  peer.ServerClose();
  EXPECT_EQ(closed, 1);  // raised at once, on the test's thread
  EXPECT_FALSE(socket->IsConnected());
  MainLoop::Instance().RunFrame();
  ASSERT_TRUE(second.IsDone());
  EXPECT_FALSE(second.Get().ok());
}

// Walks through a connect that hangs and is then finished by hand, one that is closed while it
// hangs, and one that fails.
TEST_F(ScriptedPeerTest, ConnectModesDriveTheConnectionState) {
  auto& script = client.NextSocket();
  script.SetConnectMode(ScriptedSocket::ConnectMode::Hang);
  auto hanging = client.NewSocket().value();
  int connected = 0, closed = 0;
  hanging->SetOnConnected([&] { ++connected; });
  hanging->SetOnClosed([&] { ++closed; });
  Session session("t", "u7", "n", false, 0, 10);
  auto connect = hanging->Connect(session, false, 30);
  EXPECT_TRUE(hanging->IsConnecting());
  EXPECT_EQ(client.LastSocket()->ConnectedSession().UserId(), "u7");
  EXPECT_EQ(client.LastSocket()->ConnectTimeoutSeconds(), 30);
  // Several frames pass to show that the connect really hangs and isn't just completed late.
  MainLoop::Instance().RunFrames(5);
  EXPECT_FALSE(connect.IsDone());
  // The connected event is raised inside this call, while the future still needs the frame below.
  client.LastSocket()->FinishConnect(true);
  EXPECT_EQ(connected, 1);
  MainLoop::Instance().RunFrame();
  EXPECT_TRUE(connect.Get().ok());
  EXPECT_TRUE(hanging->IsConnected());

  // The next socket carries the same script: it hangs too, and a close while connecting fails it.
  auto next = client.NewSocket().value();
  auto second = next->Connect(session, false, 30);
  EXPECT_TRUE(next->IsConnecting());
  next->Close();
  MainLoop::Instance().RunFrame();
  EXPECT_FALSE(second.Get().ok());
  EXPECT_FALSE(next->IsConnecting());

  // Changes the script for sockets created from now on. As with the real socket, a failed connect
  // also raises the closed event.
  client.NextSocket().SetConnectMode(ScriptedSocket::ConnectMode::Fail, {"refused", 0});
  auto failing = client.NewSocket().value();
  int failedClosed = 0;
  failing->SetOnClosed([&] { ++failedClosed; });
  auto third = failing->Connect(session, false, 30);
  MainLoop::Instance().RunFrame();
  EXPECT_EQ(third.Get().error().message, "refused");
  EXPECT_EQ(failedClosed, 1);
}

// The socket is never connected here. Its calls fail through their futures, but both are kept in
// Sent(), so a test can see what the code tried to send.
TEST_F(ScriptedPeerTest, CallsOnAClosedSocketFailAndAreStillRecorded) {
  auto socket = client.NewSocket().value();
  auto rpc = socket->Rpc("ccu");
  auto state = socket->SendMatchState("m", 3, "{}");
  MainLoop::Instance().RunFrame();
  EXPECT_EQ(rpc.Get().error().message, "socket is not connected");
  EXPECT_FALSE(state.Get().ok());
  EXPECT_EQ(client.LastSocket()->Sent().size(), 2u);
}

// The pushes need neither a connect nor a frame: each handler has run by the time its Push call
// returns, so the results are checked directly.
TEST_F(ScriptedPeerTest, PushesRaiseTheirEventsAtOnceThroughTheSameReaders) {
  auto socket = client.NewSocket().value();
  auto& peer = *client.LastSocket();
  std::vector<MatchState> states;
  std::vector<Notification> notifications;
  std::vector<ChannelMessage> messages;
  std::vector<StatusPresenceEvent> presences;
  std::vector<std::string> errors;
  socket->SetOnReceivedMatchState([&](const MatchState& s) { states.push_back(s); });
  socket->SetOnReceivedNotification([&](const Notification& n) { notifications.push_back(n); });
  socket->SetOnReceivedChannelMessage([&](const ChannelMessage& m) { messages.push_back(m); });
  socket->SetOnReceivedStatusPresence([&](const StatusPresenceEvent& e) { presences.push_back(e); });
  socket->SetOnReceivedError([&](const Error& e) { errors.push_back(e.message); });

  peer.PushMatchState({"m1", 2, R"({"table_id":3})", {"u2", "s", "rival", ""}});
  peer.PushNotification({"n1", "subject", R"({"a":1})", -2, "u2", 5});
  peer.PushChannelMessage({"c1", "x1", "u2", "rival", R"({"action":"chat"})", 9});
  // The first list holds the joins and the second the leaves, which are empty here.
  peer.PushStatusPresence({{{"u2", "s", "rival", R"({"status":"1","chip":"500"})"}}, {}});
  peer.PushError({"match over", 4});
  // Text that doesn't parse is dropped without an error event, so errors below holds only the
  // pushed one. The next frame shows that reading goes on, with missing keys left empty.
  peer.InjectFrame("{broken");
  peer.InjectFrame(R"({"match_data": {"op_code": 4}})");

  ASSERT_EQ(states.size(), 2u);
  EXPECT_EQ(states[0].opCode, 2);
  EXPECT_EQ(states[0].data, R"({"table_id":3})");
  EXPECT_EQ(states[0].presence.username, "rival");
  EXPECT_EQ(states[1].opCode, 4);
  ASSERT_EQ(notifications.size(), 1u);
  EXPECT_EQ(notifications[0].code, -2);
  EXPECT_EQ(notifications[0].senderId, "u2");
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].content, R"({"action":"chat"})");
  ASSERT_EQ(presences.size(), 1u);
  EXPECT_EQ(presences[0].joins.at(0).status, R"({"status":"1","chip":"500"})");
  EXPECT_EQ(errors, (std::vector<std::string>{"match over"}));

  // Setting a handler replaces the earlier one; an empty one removes it.
  int replaced = 0;
  socket->SetOnReceivedMatchState([&](const MatchState&) { ++replaced; });
  peer.PushMatchState({});
  socket->SetOnReceivedMatchState(nullptr);
  peer.PushMatchState({});
  // Still 2, so the first handler no longer runs. The count of 1 below shows that the second push
  // found no handler.
  EXPECT_EQ(states.size(), 2u);
  EXPECT_EQ(replaced, 1);
}

TEST_F(ScriptedPeerTest, ClientScriptsAuthenticationAndSocketCreation) {
  // A Result can hold either a session or an error; passing an Error makes the next authentication
  // fail with it.
  client.SetAuthResult(Error{"server key invalid", 16});
  auto auth = client.AuthenticateDevice("device-0123456789", true, "");
  EXPECT_FALSE(auth.IsDone());
  MainLoop::Instance().RunFrame();
  EXPECT_EQ(auth.Get().error().code, 16);
  EXPECT_EQ(client.AuthCount(), 1);
  EXPECT_EQ(client.LastAuthId(), "device-0123456789");
  EXPECT_TRUE(client.LastAuthCreate());

  client.FailNewSocket(Error{"no sockets today", 0});
  // Creating a socket returns its Result directly, so this failure needs no frame. No socket came
  // into being, so LastSocket() is still null.
  auto made = client.NewSocket();
  ASSERT_FALSE(made.ok());
  EXPECT_EQ(made.error().message, "no sockets today");
  EXPECT_EQ(client.LastSocket(), nullptr);
}

}  // namespace
