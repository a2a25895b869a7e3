/*
 * Pushes match-state messages into the scripted socket and checks what the manager makes of them:
 * events on the bus, changes to the user record, joins, or just a log line. A pushed message is
 * only queued; it is parsed and posted when the main loop runs, so the tests push first, then call
 * Run, then look at their recorders. Further tests cover the order of messages, the outgoing card
 * throw, malformed input, and the bound on how many messages may wait. Recorders are made after
 * StartManager, which keeps events from the login out of their counts.
 */
#include "core/events/LoadingEvent.h"
#include "core/events/MatchFoundEvent.h"
#include "core/events/ServerUpdateEvent.h"
#include "core/events/UserModelChangedEvent.h"
#include "net/CreateGameResponse.h"
#include "net/CreateNextRoundResponse.h"
#include "net/EndGameResponse.h"
#include "net/MatchStateInbox.h"
#include "net/NetworkManagerFixture.h"
#include "net/NextMoveResponse.h"
#include "net/ThrownCardResponse.h"
#include "net/WrongThrowResponse.h"

namespace nmtest {
namespace {

class MatchStateMessages : public NetworkManagerFixture {
 protected:
  // Takes the path a server message takes through the socket, with a fixed match id and no sender.
  void Push(int opCode, const std::string& data) { Socket().PushMatchState({"m-1", opCode, data, {}}); }
};

TEST_F(MatchStateMessages, EachOpcodePostsItsEventOnTheMainLoop) {
  StartManager();
  Recorder<CreateGameResponse> games;
  Recorder<ThrownCardResponse> throws;
  Recorder<EndGameResponse> ends;
  Recorder<NextMoveResponse> moves;
  Recorder<WrongThrowResponse> wrongs;
  Recorder<UserModelChangedEvent> records;
  Recorder<ServerUpdateEvent> updates;
  Recorder<CreateNextRoundResponse> rounds;
  Recorder<LoadingEvent> loading;

  // "table_id" 1 arrives as TableId 0, which shows that the event holds the parsed message and not
  // the raw text.
  Push(2, R"({"table_id": 1, "match_id": "m-1"})");
  EXPECT_EQ(games.count(), 0u) << "parsed and posted only on the main loop";
  Run(0.1);
  ASSERT_EQ(games.count(), 1u);
  EXPECT_EQ(games.last().TableId(), 0);
  // The start of a match also takes the loading overlay down.
  EXPECT_FALSE(loading.last().IsActive());

  Push(3, R"({"thrown_card": 17})");
  Push(6, R"({"player_hand": [1, 2, 3, 4]})");
  Push(7, R"({"correct_hand": [5]})");
  Push(9, R"({"chip": 500, "wins": 3, "lost": 2, "total": 5})");
  // This opcode's data is plain text and is passed on as it stands, without JSON parsing.
  Push(10, "Yeni sürüm hazır");
  Push(11, R"({"total_card_count": 8})");
  Push(4, R"({"winner": "u1"})");
  // Set before the loop runs, so that the Online status checked below can only come from handling
  // the messages, where the end of the game is among them.
  UserModelManager::SetCurrentStatus(PlayerStatus::InGame);
  Run(0.1);
  EXPECT_EQ(throws.last().getCardNo(), 17);
  EXPECT_EQ(moves.last().getCardList().size(), 4u);
  EXPECT_EQ(wrongs.last().GetCardList(), std::vector<int>{5});
  EXPECT_EQ(records.last().CurrentChip(), 500);
  // The login answer gave 5000 chips and one win, so 500 and 3 prove that the stored record was
  // updated along with the posted event.
  EXPECT_EQ(UserModelManager::Chips(), 500);
  EXPECT_EQ(UserModelManager::GetUserModel()->WinCount(), 3);
  EXPECT_EQ(updates.last().Message(), "Yeni sürüm hazır");
  EXPECT_EQ(rounds.last().TotalCardCount(), 8);
  EXPECT_EQ(ends.last().getWinnerId(), "u1");
  EXPECT_EQ(UserModelManager::GetPlayerStatus(), PlayerStatus::Online);
  EXPECT_TRUE(Logged("RES : OPCODE : 3 Message Received : {\"thrown_card\": 17}"));
}

TEST_F(MatchStateMessages, MatchStartEndsTheSearch) {
  // The search is answered with a match id, which the manager then joins; joining alone does not
  // end the search, as the assertion before the push shows.
  Server().AnswerRpc("findcommon", "m-1");
  Server().Answer("match_join", {{"match_id", "m-1"}});
  StartManager();
  nm->FindMatch(1, 51);
  Run(0.1);
  ASSERT_TRUE(nm->IsMatchmaking());
  // An empty object is enough, because it reads as a valid message full of defaults.
  Push(2, "{}");
  Run(0.1);
  EXPECT_FALSE(nm->IsMatchmaking());
}

TEST_F(MatchStateMessages, QuitOpcodeAndUnknownOpcodesAreOnlyLogged) {
  StartManager();
  Recorder<CreateGameResponse> games;
  Recorder<EndGameResponse> ends;
  Push(5, R"({"quit": true})");
  Push(42, R"({"x": 1})");
  Run(0.1);
  // Both counts are unsigned, so a sum of zero means that neither event was posted.
  EXPECT_EQ(games.count() + ends.count(), 0u);
  EXPECT_TRUE(Logged("RES : OPCODE : 5 Message Received : "));
  EXPECT_TRUE(Logged("RES : OPCODE : 42 Message Received : "));
}

TEST_F(MatchStateMessages, BackToBackMessagesArePostedInArrivalOrder) {
  StartManager();
  std::vector<std::string> sequence;
  Recorder<ThrownCardResponse> throws;
  Recorder<EndGameResponse> ends;
  // Each recorder keeps only its own type, so order between types would be lost; both therefore
  // append their names to one shared list.
  throws.sequence = ends.sequence = &sequence;
  throws.name = "throw";
  ends.name = "end";
  Push(3, R"({"thrown_card": 1})");
  Push(4, R"({"winner": ""})");
  Push(3, R"({"thrown_card": 2})");
  Run(0.1);
  EXPECT_EQ(sequence, (std::vector<std::string>{"throw", "end", "throw"}));
  EXPECT_EQ(throws.events[0].getCardNo(), 1);
  EXPECT_EQ(throws.events[1].getCardNo(), 2);
}

TEST_F(MatchStateMessages, BotMatchIsJoinedWithoutAnEvent) {
  Server().Answer("match_join", {{"match_id", "bot-7"}});
  StartManager();
  Recorder<MatchFoundEvent> found;
  // The message makes the manager join the named match by itself; the MatchFoundEvent seen below
  // follows from that join.
  Push(8, R"({"bot_match": "bot-7"})");
  Run(0.1);
  EXPECT_TRUE(Logged("Game Routing To Bot. Id : bot-7"));
  EXPECT_EQ(JoinedMatchIds(), std::vector<std::string>{"bot-7"});
  // The joined id is also kept in the preferences.
  EXPECT_EQ(PlayerPrefs::GetString("match_id"), "bot-7");
  ASSERT_EQ(found.count(), 1u);
  EXPECT_FALSE(found.last().IsReconnect());
}

TEST_F(MatchStateMessages, ThrowCardSendsOpcodeThreeToTheJoinedMatch) {
  // The join answer names one other player; the throw must later be addressed to exactly that
  // presence.
  Server().Answer("match_join", {{"match_id", "m-1"},
                                 {"presences", {{{"user_id", "u2"}, {"session_id", "s2"}, {"username", "Veli"}}}}});
  StartManager();
  nm->JoinMatch("m-1");
  Run(0.1);
  nm->ThrowCard(17);
  Run(0.1);
  auto sent = Socket().SentBodies("match_data_send");
  ASSERT_EQ(sent.size(), 1u);
  EXPECT_EQ(sent[0]["match_id"], "m-1");
  EXPECT_EQ(sent[0]["op_code"], 3);
  // The payload is JSON carried as a string inside the JSON frame. Parsing it before comparing
  // keeps the check independent of spacing.
  EXPECT_EQ(nlohmann::json::parse(sent[0]["data"].get<std::string>()), (nlohmann::json{{"thrown_card", 17}}));
  ASSERT_EQ(sent[0]["presences"].size(), 1u);
  EXPECT_EQ(sent[0]["presences"][0]["user_id"], "u2");
}

// Whatever the server sends, nothing crashes, the socket stays up and the next good message
// still gets through.
TEST_F(MatchStateMessages, HostileMessagesAreDroppedAndTheSocketStaysUp) {
  StartManager();
  Recorder<CreateGameResponse> games;
  Recorder<ThrownCardResponse> throws;
  // A single number of 200000 digits, valid JSON by grammar but far beyond any numeric type.
  const std::string huge = "[" + std::string(200000, '1') + "]";
  // The rows mix unreadable text, readable JSON that is no object, wrongly typed fields, an
  // overflowing number (1e400) and opcodes at -1 and the largest int.
  const struct {
    int opCode;
    std::string data;
  } messages[] = {
      {2, ""},
      {2, "{"},
      {2, "[]"},
      {2, std::string(50000, '[')},
      {3, "null"},
      {3, R"({"thrown_card": 1e400})"},
      {4, "42"},
      {6, R"({"player_hand": )" + huge + "}"},
      {7, R"({"correct_hand": {"a": 1}})"},
      {8, "not json"},
      {9, R"(["chip"])"},
      {10, std::string("\0\x01\x7f", 3)},
      {11, R"({"first_pile": "1,2,3"})"},
      {-1, "{}"},
      {2147483647, "{}"},
  };
  for (const auto& m : messages) Socket().PushMatchState({"m-1", m.opCode, m.data, {}});
  // These go in one level lower, as raw frames, and so test the socket's own reading before any
  // match message exists.
  const char* frames[] = {"", "{", "[]", R"({"match_data": 5})", R"({"match_data": {"op_code": "x", "data": 7}})",
                          R"({"cid": "999", "rpc": {}})", R"({"unknown": {}})"};
  for (const char* frame : frames) Socket().InjectFrame(frame);
  // Invalid UTF-8 cannot travel inside a frame; straight into the factory it is dropped too.
  nm->ResponseFactory({"m-1", 2, "{\"my_name\": \"\xc3\x28\"}", {}});
  nm->ResponseFactory({"m-1", 10, "\xff\xfe", {}});
  Run(0.1);
  EXPECT_TRUE(nm->IsConnected());
  EXPECT_TRUE(Logged("Unreadable message dropped. OPCODE : 2"));
  EXPECT_TRUE(Logged("Dropped a frame that is not a JSON object"));

  // Some of the malformed messages may still have been posted with default values, so the check
  // counts on from here and does not expect a fixed total.
  size_t before = throws.count();
  Push(3, R"({"thrown_card": 9})");
  Run(0.1);
  ASSERT_EQ(throws.count(), before + 1);
  EXPECT_EQ(throws.last().getCardNo(), 9);
}

TEST_F(MatchStateMessages, AFloodPastTheBoundIsDroppedAndLoggedAndTheRestKeepsItsOrder) {
  StartManager();
  Recorder<ThrownCardResponse> throws;
  // The network thread hands over faster than any frame runs: nothing is handled meanwhile.
  constexpr int kBurst = 2000;
  // The loop index is the card number, so each message carries its own serial number and the
  // checks below can tell which ones survived.
  for (int i = 0; i < kBurst; ++i) Push(3, R"({"thrown_card": )" + std::to_string(i) + "}");
  // Logged before the loop has run once, so the limit is applied as messages are handed over, not
  // when they are handled.
  EXPECT_TRUE(Logged("Match state flood: 512 messages wait for the main loop, further ones are dropped"));
  Run(1.0);
  ASSERT_EQ(throws.count(), static_cast<size_t>(MatchStateInbox::kMaxQueued));
  // The survivors are numbers 0 to 511: the oldest are kept and the newcomers dropped, which
  // leaves no gap in the sequence.
  for (int i = 0; i < MatchStateInbox::kMaxQueued; ++i) ASSERT_EQ(throws.events[i].getCardNo(), i);
  // Draining the queue does not report the end of the flood; the next accepted message does.
  EXPECT_FALSE(Logged("Match state flood over"));

  // Once the loop has caught up, the next message is taken and the flood's count logged.
  Push(3, R"({"thrown_card": 9})");
  Run(0.1);
  ASSERT_EQ(throws.count(), static_cast<size_t>(MatchStateInbox::kMaxQueued) + 1);
  EXPECT_EQ(throws.last().getCardNo(), 9);
  // 2000 sent less 512 kept gives 1488 dropped.
  EXPECT_TRUE(Logged("Match state flood over: " + std::to_string(kBurst - MatchStateInbox::kMaxQueued) +
                     " messages dropped"));
}

TEST_F(MatchStateMessages, MessagesUnderTheBoundAreAllHandledAcrossFrames) {
  StartManager();
  Recorder<ThrownCardResponse> throws;
  for (int i = 0; i < MatchStateInbox::kMaxQueued; ++i) Push(3, R"({"thrown_card": )" + std::to_string(i) + "}");
  // Exactly one frame, to see the per-frame share by itself; the longer Run then works off the
  // remainder.
  MainLoop::Instance().RunFrame();
  EXPECT_LE(throws.count(), MainThreadDispatcher::kMaxPerFrame) << "one frame takes one share";
  Run(1.0);
  ASSERT_EQ(throws.count(), static_cast<size_t>(MatchStateInbox::kMaxQueued));
  for (int i = 0; i < MatchStateInbox::kMaxQueued; ++i) ASSERT_EQ(throws.events[i].getCardNo(), i);
  // Filling the queue exactly to its bound is not yet a flood.
  EXPECT_FALSE(Logged("Match state flood"));
}

}  // namespace
}  // namespace nmtest
