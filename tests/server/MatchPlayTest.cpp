// A match between two players as the server plays it: the start messages, throws accepted and
// refused, new hands, the end and the record, the turn timer and the bots.
#include <algorithm>

#include "Protocol.h"
#include "ServerFixture.h"

using nlohmann::json;
namespace Op = Protocol::OpCode;

// Plays matches on a server driven by a fake clock, so turn limits, bot waits and forfeits happen
// exactly when a test advances the time. MatchPlay starts each test with two players already
// paired and staked, and its helpers ask the live match whose turn it is before they throw.
// BotMatch starts with nobody, searches alone and joins the bot match it is offered. The tests
// compare the frames each player received with the match's own game state, and the balances with
// the bank.
class MatchPlay : public ServerFixture {
 protected:
  void SetUp() override {
    // The base set-up comes first, because the players and their match are made on the server it
    // prepares.
    ServerFixture::SetUp();
    a = NewPlayer("device-aaaaaaaa");
    b = NewPlayer("device-bbbbbbbb");
    matchId = PairedMatch(a, b);
  }
  // The turn is a seat number, so it is mapped to a player through the seat's user id. Ask again
  // after a throw, or keep the reference from before it: the answer changes as the turn passes.
  Player& PlayerInTurn() {
    const auto* match = MatchOf(matchId);
    return match->Seats()[match->Game()->Turn()].userId == a.userId ? a : b;
  }
  Player& Other(const Player& p) { return p.userId == a.userId ? b : a; }
  int SeatOf(const Player& p) { return MatchOf(matchId)->SeatOf(p.userId); }
  // The player in turn throws the first card of the hand; returns the card.
  int ThrowFirst() {
    Player& p = PlayerInTurn();
    const int card = MatchOf(matchId)->Game()->Hand(SeatOf(p)).front();
    MatchData(p, matchId, Op::kThrow, {{"thrown_card", card}});
    return card;
  }
  // The guard stops a match that never ends after 2000 throws; the check of the state then fails
  // instead of the loop hanging.
  void PlayToTheEnd() {
    for (int guard = 0; guard < 2000 && MatchOf(matchId)->GetState() == Server::Match::State::Running; ++guard)
      ThrowFirst();
    ASSERT_EQ(MatchOf(matchId)->GetState(), Server::Match::State::Over);
  }

  Player a, b;
  std::string matchId;
};

TEST_F(MatchPlay, StartTellsEachPlayerTheTableFromTheirSide) {
  auto startA = a.peer->MatchData(Op::kMatchStart);
  auto startB = b.peer->MatchData(Op::kMatchStart);
  ASSERT_EQ(startA.size(), 1u);
  ASSERT_EQ(startB.size(), 1u);
  const json& sa = startA[0];
  const json& sb = startB[0];
  for (const char* key : {"is_your_turn", "opponent_card_count", "is_reconnect", "my_points", "opponent_points",
                          "game_point", "opponent_chips", "my_chips", "opponent_name", "my_name", "game_type",
                          "opponent_id", "game_prize", "my_profile_url", "opponent_profile_url", "match_id",
                          "total_card_count", "table_id", "your_total_card", "opponent_total_card", "player_hand",
                          "first_pile"})
    EXPECT_TRUE(sa.contains(key)) << key;
  // Exactly one of the two has the first turn.
  EXPECT_NE(sa["is_your_turn"], sb["is_your_turn"]);
  EXPECT_EQ(sa["opponent_id"], b.userId);
  EXPECT_EQ(sb["opponent_id"], a.userId);
  EXPECT_EQ(sa["game_type"], "normal");
  EXPECT_EQ(sa["table_id"], 1);
  EXPECT_EQ(sa["game_point"], 21);
  EXPECT_EQ(sa["is_reconnect"], false);
  EXPECT_EQ(sa["player_hand"].size(), 4u);
  EXPECT_EQ(sa["first_pile"].size(), 4u);
  EXPECT_EQ(sa["first_pile"], sb["first_pile"]);
  EXPECT_FALSE(sa.contains("bot_name"));
  // The stake is taken once and the balances shown are after it.
  EXPECT_EQ(sa["my_chips"], 5000 - 100);
  EXPECT_EQ(Chips(a), 4900);
  EXPECT_EQ(Chips(b), 4900);
  // The client shows 53 minus "total_card_count" as the deck: it must be the cards really left.
  EXPECT_EQ(53 - sa["total_card_count"].get<int>(), MatchOf(matchId)->Game()->DeckCount());
}

TEST_F(MatchPlay, AcceptedThrowReachesBothWithTheirOwnCounts) {
  // Taken before the throw, since afterwards the turn belongs to the other player.
  Player& thrower = PlayerInTurn();
  const int card = ThrowFirst();
  auto mine = thrower.peer->MatchData(Op::kThrowAccepted);
  auto theirs = Other(thrower).peer->MatchData(Op::kThrowAccepted);
  ASSERT_EQ(mine.size(), 1u);
  ASSERT_EQ(theirs.size(), 1u);
  EXPECT_EQ(mine[0]["thrown_user"], thrower.userId);
  EXPECT_EQ(mine[0]["thrown_card"], card);
  EXPECT_EQ(theirs[0]["thrown_card"], card);
  // The card counts swap sides between the two frames, while player_point below is the same in
  // both.
  EXPECT_EQ(mine[0]["your_total_card"], theirs[0]["opponent_total_card"]);
  EXPECT_EQ(mine[0]["player_point"], theirs[0]["player_point"]);
  for (const char* key : {"player_point", "other_point", "your_total_card", "opponent_total_card", "thrown_card_point"})
    EXPECT_TRUE(mine[0].contains(key)) << key;
  if (!mine[0].contains("whose_collect")) {
    EXPECT_FALSE(mine[0].contains("whose_pisti"));
  }
}

TEST_F(MatchPlay, RefusedThrowsGoToTheThrowerOnly) {
  Player& waiting = Other(PlayerInTurn());
  const int ownCard = MatchOf(matchId)->Game()->Hand(SeatOf(waiting)).front();
  Player& inTurn = PlayerInTurn();
  const auto& otherHand = MatchOf(matchId)->Game()->Hand(SeatOf(waiting));
  // Finds the lowest number from 1 that is not in the hand: for 1, 2, 7, 9 it stops at 3. Four
  // cards cannot cover 1 to 5, so the search ends by 5.
  int notInHand = 1;
  while (std::find(MatchOf(matchId)->Game()->Hand(SeatOf(inTurn)).begin(),
                   MatchOf(matchId)->Game()->Hand(SeatOf(inTurn)).end(), notInHand) !=
         MatchOf(matchId)->Game()->Hand(SeatOf(inTurn)).end())
    ++notInHand;
  struct Case {
    Player* player;
    json data;
    bool expectTurn;
  };
  const Case cases[] = {
      {&waiting, {{"thrown_card", ownCard}}, false},       // not the player's turn
      {&inTurn, {{"thrown_card", notInHand}}, true},        // a card the player does not hold
      {&inTurn, {{"thrown_card", otherHand.front()}}, true},  // the opponent's card
      {&inTurn, {{"thrown_card", "x"}}, true},              // not a card at all
      {&inTurn, {{"thrown_card", 99999999999LL}}, true},    // far out of range
      {&inTurn, json::object(), true},                     // nothing named
  };
  for (const auto& c : cases) {
    // Frames pile up on the peer and one player is refused several times, so each row compares
    // with the count just before it.
    const std::size_t refusedBefore = c.player->peer->MatchData(Op::kThrowRefused).size();
    // Counts frames of every kind, so anything at all sent to the opponent would show.
    const std::size_t otherBefore = Other(*c.player).peer->frames.size();
    MatchData(*c.player, matchId, Op::kThrow, c.data);
    auto refused = c.player->peer->MatchData(Op::kThrowRefused);
    ASSERT_EQ(refused.size(), refusedBefore + 1) << c.data.dump();
    // A refusal does not use up the turn: the player in turn still has it after each bad throw.
    EXPECT_EQ(refused.back()["is_your_turn"], c.expectTurn);
    EXPECT_EQ(refused.back()["correct_hand"].get<std::vector<int>>(),
              MatchOf(matchId)->Game()->Hand(SeatOf(*c.player)));
    EXPECT_EQ(Other(*c.player).peer->frames.size(), otherBefore) << "the opponent hears nothing of it";
  }
  EXPECT_TRUE(a.peer->MatchData(Op::kThrowAccepted).empty());
}

TEST_F(MatchPlay, NewHandsKeepTheDeckCountTrue) {
  // Eight throws empty both hands of four, which brings the next deal.
  for (int i = 0; i < 8; ++i) ThrowFirst();
  auto hands = a.peer->MatchData(Op::kNextHands);
  ASSERT_EQ(hands.size(), 1u);
  EXPECT_EQ(hands[0]["player_hand"].size(), 4u);
  EXPECT_EQ(hands[0]["opponent_card_count"], 4);
  // The client lowers its deck count by 8 at each deal.
  const int shown = 53 - a.peer->MatchData(Op::kMatchStart)[0]["total_card_count"].get<int>() - 8;
  // Only one deal has followed the start frame, so 8 is taken off once.
  EXPECT_EQ(shown, MatchOf(matchId)->Game()->DeckCount());
}

TEST_F(MatchPlay, EndPaysTheWinnerOnceAndSendsTheRecord) {
  PlayToTheEnd();
  auto overA = a.peer->MatchData(Op::kMatchOver);
  auto overB = b.peer->MatchData(Op::kMatchOver);
  ASSERT_EQ(overA.size(), 1u);
  ASSERT_EQ(overB.size(), 1u);
  EXPECT_EQ(overA[0].value("winner", ""), overB[0].value("winner", ""));
  // Opcode 9 comes after opcode 4.
  auto codes = a.peer->OpCodes();
  ASSERT_GE(codes.size(), 2u);
  // The record has to be the very last frame, with the match-over frame directly before it.
  EXPECT_EQ(codes[codes.size() - 2], Op::kMatchOver);
  EXPECT_EQ(codes.back(), Op::kRecordChanged);
  auto recordA = a.peer->MatchData(Op::kRecordChanged).back();
  const auto* game = MatchOf(matchId)->Game();
  // The stake is 100 each. The winner gets the pot of 200, so 5000 - 100 + 200 = 5100, and the
  // loser stays at 4900; a draw returns both stakes.
  if (game->Winner()) {
    Player& winner = overA[0]["winner"] == a.userId ? a : b;
    Player& loser = Other(winner);
    EXPECT_EQ(Chips(winner), 5000 + 100);
    EXPECT_EQ(Chips(loser), 5000 - 100);
    EXPECT_EQ(core->bank.ReadRecord(winner.userId).wins, 1);
    EXPECT_EQ(core->bank.ReadRecord(loser.userId).lost, 1);
  } else {
    EXPECT_FALSE(overA[0].contains("winner"));
    EXPECT_EQ(Chips(a), 5000);
  }
  EXPECT_EQ(recordA["chip"], Chips(a));
  EXPECT_EQ(recordA["total"], 1);
  EXPECT_EQ(core->bank.LedgerSum(a.userId), Chips(a));
  EXPECT_EQ(core->bank.LedgerSum(b.userId), Chips(b));
  // Nothing more happens to the finished match.
  clock.Advance(1000);
  EXPECT_EQ(a.peer->MatchData(Op::kMatchOver).size(), 1u);
  // A missing error falls back to code 0, so this fails if the finished match lets the player in.
  EXPECT_NE(Join(a, matchId).value("error", json::object()).value("code", 0), 0);
}

TEST_F(MatchPlay, IdlePlayerHasACardThrownWhenTheTurnTimeRunsOut) {
  Player& idle = PlayerInTurn();
  // A searched match gives the first throw the opponent-found grace as well.
  clock.Advance(12 + 5 - 0.5);
  // The limit is 12 + 5 = 17 seconds and only 16.5 have passed; the next step reaches 17.5 and
  // crosses it.
  EXPECT_TRUE(idle.peer->MatchData(Op::kThrowAccepted).empty());
  clock.Advance(1);
  auto thrown = idle.peer->MatchData(Op::kThrowAccepted);
  ASSERT_EQ(thrown.size(), 1u);
  EXPECT_EQ(thrown[0]["thrown_user"], idle.userId);
  // The next player's clock has no grace.
  Player& next = Other(idle);
  // The clock runs a timer at its due time, so the forced throw happened at 17 and the next is due
  // at 17 + 12 = 29. This step goes from 17.5 to 30, past that one and short of a third at 41.
  clock.Advance(12.5);
  auto nextThrown = next.peer->MatchData(Op::kThrowAccepted);
  // Both players are told of each throw, so this one also has the first player's, and its own
  // comes second.
  ASSERT_EQ(nextThrown.size(), 2u);
  EXPECT_EQ(nextThrown[1]["thrown_user"], next.userId);
}

TEST_F(MatchPlay, LeaverLosesAndTheOtherIsPaid) {
  MatchData(a, matchId, Op::kLeave, {{"leave_game", true}});
  // Both players are told of the end, the leaver too. The one who stayed gets the pot: 4900 + 200
  // = 5100.
  auto over = b.peer->MatchData(Op::kMatchOver);
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(over[0]["winner"], b.userId);
  EXPECT_EQ(a.peer->MatchData(Op::kMatchOver).size(), 1u);
  EXPECT_EQ(Chips(a), 4900);
  EXPECT_EQ(Chips(b), 5100);
}

TEST_F(MatchPlay, PlayerAwayTooLongForfeitsUnlessBack) {
  Drop(a);
  clock.Advance(59);
  EXPECT_TRUE(b.peer->MatchData(Op::kMatchOver).empty());
  Connect(a);
  auto answer = Join(a, matchId);
  ASSERT_TRUE(answer.contains("match")) << answer.dump();
  // Counted from the drop this makes 89 seconds, well past the limit, so a forfeit timer left
  // running would have ended the match by now.
  clock.Advance(30);
  EXPECT_TRUE(b.peer->MatchData(Op::kMatchOver).empty()) << "coming back stops the forfeit";

  // The count for b starts here: 59 seconds away were still allowed above, 61 are too many.
  Drop(b);
  clock.Advance(61);
  auto over = a.peer->MatchData(Op::kMatchOver);
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(over[0]["winner"], a.userId);
  EXPECT_EQ(Chips(a), 5100);
}

TEST_F(MatchPlay, ReconnectionAnswersFirstThenResendsTheCurrentState) {
  // Three throws leave one hand with two cards and the other with three, so resending the original
  // start state would not pass the checks below.
  ThrowFirst();
  ThrowFirst();
  ThrowFirst();
  Drop(b);
  Connect(b);
  auto answer = Join(b, matchId);
  ASSERT_TRUE(answer.contains("match"));
  EXPECT_EQ(answer["match"]["match_id"], matchId);
  // The answer frame precedes the resumed state.
  const auto& frames = b.peer->frames;
  auto answerAt = std::find_if(frames.begin(), frames.end(), [](const json& f) { return f.contains("match"); });
  auto startAt = std::find_if(frames.begin(), frames.end(), [](const json& f) { return f.contains("match_data"); });
  ASSERT_NE(startAt, frames.end());
  // Compares positions in the frame list: the join must be answered before any match data follows.
  EXPECT_LT(answerAt - frames.begin(), startAt - frames.begin());
  auto start = b.peer->MatchData(Op::kMatchStart);
  // Just one start frame, the resumed one; the frame from the first start does not count among
  // those of the new connection.
  ASSERT_EQ(start.size(), 1u);
  const auto* game = MatchOf(matchId)->Game();
  const int seat = SeatOf(b);
  EXPECT_EQ(start[0]["is_reconnect"], true);
  EXPECT_EQ(start[0]["player_hand"].get<std::vector<int>>(), game->Hand(seat));
  EXPECT_EQ(start[0]["first_pile"].get<std::vector<int>>(), game->Pile());
  EXPECT_EQ(start[0]["my_points"], game->Points(seat));
  // The two seats are 0 and 1, so 1 - seat is the opponent's.
  EXPECT_EQ(start[0]["opponent_card_count"], game->Hand(1 - seat).size());
  EXPECT_EQ(start[0]["is_your_turn"], game->Turn() == seat);
  EXPECT_EQ(Chips(b), 4900) << "no second stake";
  // The login data names the running match so the client can resume it.
  auto login = json::parse(RpcPayload(b, "get_login_data", {{"vers", 124}, {"platform", 1}}));
  EXPECT_EQ(login["user_data"]["match_id"], matchId);
}

// Has no set-up of its own, because these tests need a player who finds nobody to play with.
class BotMatch : public ServerFixture {};

TEST_F(BotMatch, LoneSearcherGetsABotAfterTheWaitAndPlaysItToTheEnd) {
  Player p = NewPlayer("device-cccccccc");
  const std::string searchId = RpcPayload(p, "findcommon", {{"id", "1"}, {"point", "21"}});
  Join(p, searchId);
  clock.Advance(5.9);
  EXPECT_TRUE(p.peer->MatchData(Op::kBotMatchReady).empty());
  // Moves the time from 5.9 to 6.1 seconds after the search, so the offer must fall between the
  // two.
  clock.Advance(0.2);
  auto ready = p.peer->MatchData(Op::kBotMatchReady);
  ASSERT_EQ(ready.size(), 1u);
  const std::string botMatch = ready[0]["bot_match"];
  // The bot plays in a match with a new id, which the client must join; the searched one is not
  // reused.
  EXPECT_NE(botMatch, searchId);
  ASSERT_TRUE(Join(p, botMatch).contains("match"));
  auto start = p.peer->MatchData(Op::kMatchStart);
  ASSERT_EQ(start.size(), 1u);
  EXPECT_EQ(start[0]["game_type"], "normal");
  // The table id is one more than the id searched for: "1" gives 2.
  EXPECT_EQ(start[0]["table_id"], 2);
  const std::string botId = start[0]["opponent_id"];
  // The bot's id is the player's own id with one character added.
  EXPECT_EQ(botId.size(), p.userId.size() + 1);
  EXPECT_EQ(botId.substr(0, p.userId.size()), p.userId);
  for (const char* key : {"bot_name", "bot_chip", "bot_win_count", "bot_lose_count", "bot_total_count"})
    EXPECT_TRUE(start[0].contains(key)) << key;
  EXPECT_EQ(Chips(p), 4000);

  // The player never throws: the turn timer plays for them, the bot plays for itself.
  clock.Advance(5000);
  auto over = p.peer->MatchData(Op::kMatchOver);
  ASSERT_EQ(over.size(), 1u);
  // The stake at this table is 1000, which left 4000. A win adds the pot of 2000 for 6000, a draw
  // returns the stake for 5000, and a loss leaves 4000.
  const std::int64_t expected = !over[0].contains("winner") ? 5000 : over[0]["winner"] == p.userId ? 6000 : 4000;
  EXPECT_EQ(Chips(p), expected);
  EXPECT_EQ(core->bank.LedgerSum(p.userId), Chips(p));
  EXPECT_EQ(p.peer->MatchData(Op::kRecordChanged).back()["total"], 1);
  // Every accepted throw was judged: the bot's never refused, the deck count always true.
  EXPECT_TRUE(p.peer->MatchData(Op::kThrowRefused).empty());
}

TEST_F(BotMatch, BotWaitsForTheClientsShowBeforeItsFirstThrow) {
  Player p = NewPlayer("device-dddddddd");
  // Try seeds until the bot opens; the first throw must wait for the opponent-found grace.
  for (int attempt = 0; attempt < 20; ++attempt) {
    const std::string searchId = RpcPayload(p, "findcommon", {{"id", "0"}, {"point", "21"}});
    Join(p, searchId);
    clock.Advance(6.1);
    // Frames of earlier attempts are still on the peer, so the last one is the offer for this
    // search.
    const std::string botMatch = p.peer->MatchData(Op::kBotMatchReady).back()["bot_match"];
    Join(p, botMatch);
    auto start = p.peer->MatchData(Op::kMatchStart).back();
    if (start["is_your_turn"] == false) {
      const std::size_t before = p.peer->MatchData(Op::kThrowAccepted).size();
      clock.Advance(4.9);
      EXPECT_EQ(p.peer->MatchData(Op::kThrowAccepted).size(), before);
      // Brings the time since the join from 4.9 to 5.1 seconds, across the 5 second grace.
      clock.Advance(0.2);
      EXPECT_EQ(p.peer->MatchData(Op::kThrowAccepted).size(), before + 1);
      return;
    }
    // The player opened this one, so the match is given up to make room for a new search.
    MatchData(p, botMatch, Op::kLeave, {{"leave_game", true}});
  }
  FAIL() << "the bot never opened";
}

TEST_F(BotMatch, BotOpensEveryMatchWhenToldTo) {
  Server::ServerConfig config = TestConfig();
  config.botOpens = true;
  // Puts a server with the changed setting in place of the one from the set-up, so it must come
  // before the player is made.
  Build(config);
  Player p = NewPlayer("device-eeeeeeee");
  // Without the setting a fair coin gives the player the first throw in about half of these.
  for (int match = 0; match < 8; ++match) {
    SCOPED_TRACE(match);
    const std::string searchId = RpcPayload(p, "findcommon", {{"id", "0"}, {"point", "21"}});
    Join(p, searchId);
    clock.Advance(6.1);
    const std::string botMatch = p.peer->MatchData(Op::kBotMatchReady).back()["bot_match"];
    Join(p, botMatch);
    auto start = p.peer->MatchData(Op::kMatchStart).back();
    EXPECT_EQ(start["is_your_turn"], false);
    const std::size_t before = p.peer->MatchData(Op::kThrowAccepted).size();
    clock.Advance(5.1);
    auto thrown = p.peer->MatchData(Op::kThrowAccepted);
    // Only the bot's throw fits in: it comes at about 5 seconds, and the player's 12 seconds have
    // barely begun at 5.1.
    ASSERT_EQ(thrown.size(), before + 1);
    EXPECT_EQ(thrown.back()["thrown_user"], start["opponent_id"]);
    MatchData(p, botMatch, Op::kLeave, {{"leave_game", true}});
  }
}
