// A server that stops without warning mid-match (a kill: no match is ended, nothing is settled)
// and starts again on the same database: its running matches play on where they stood, their
// players rejoin them as after a lost connection, and chips move once whatever happens.

#include <filesystem>
#include <functional>

#include "Protocol.h"
#include "ServerFixture.h"
#include "core/TempDir.h"
#include "pisti/PistiGame.h"

using nlohmann::json;
namespace Op = Protocol::OpCode;

class MatchResume : public ServerFixture {
 protected:
  void SetUp() override {
    databasePath = (_dir.path() / "zarvento.db").string();
    ServerFixture::SetUp();
  }
  void TearDown() override {
    core.reset();  // before its folder goes
  }

  // The old core goes without ending anything (as a killed process leaves its matches) and a new
  // one starts on the same database.
  Server::MatchManager::Resumed Restart() {
    Build(TestConfig());
    return core->matches.ResumeSaved();
  }
  // The player's client comes back: a new socket, the login data, the join of the saved match.
  json Rejoin(Player& p, const std::string& matchId) {
    Connect(p);
    auto login = json::parse(RpcPayload(p, "get_login_data", {{"vers", 124}, {"platform", 1}}));
    EXPECT_EQ(login["user_data"].value("match_id", ""), matchId) << "the login data names the resumed match";
    return Join(p, matchId);
  }
  Player& InTurn(const std::string& matchId, Player& a, Player& b) {
    const auto* match = MatchOf(matchId);
    return match->Seats()[match->Game()->Turn()].userId == a.userId ? a : b;
  }
  // The player in turn throws the first card of the hand, on the server and on `shadow`.
  void ThrowFirst(const std::string& matchId, Player& a, Player& b, Pisti::Game* shadow = nullptr) {
    Player& p = InTurn(matchId, a, b);
    const int seat = MatchOf(matchId)->SeatOf(p.userId);
    const int card = MatchOf(matchId)->Game()->Hand(seat).front();
    if (shadow) {
      ASSERT_TRUE(shadow->Throw(seat, card).accepted);
    }
    MatchData(p, matchId, Op::kThrow, {{"thrown_card", card}});
  }
  void ExpectLedgersMatch(std::initializer_list<const Player*> players) {
    for (const auto* p : players) EXPECT_EQ(core->bank.LedgerSum(p->userId), Chips(*p)) << p->userId;
  }
  int RefundRows(const std::string& matchId) {
    auto s = core->db.Prepare("SELECT COUNT(*) FROM ledger WHERE reason = 'refund' AND ref = ?");
    s.Bind(1, matchId);
    s.Step();
    return static_cast<int>(s.Int(0));
  }
  std::string SavedState(const std::string& matchId) {
    for (const auto& [id, state] : core->matchStore.All())
      if (id == matchId) return state;
    return {};
  }

 private:
  TempDir _dir;
};

TEST_F(MatchResume, TwoPlayersRejoinTheCutMatchAndFinishItWithOneSettlement) {
  Player a = NewPlayer("device-aaaaaaaa");
  Player b = NewPlayer("device-bbbbbbbb");
  const std::string id = PairedMatch(a, b, 0, 51);
  // Past the first new deal, so the hands, the pile and the points are no longer the start's.
  for (int i = 0; i < 11; ++i) ThrowFirst(id, a, b);
  // What the match would have become had the server not stopped: the same game, played on.
  Pisti::Game shadow = *MatchOf(id)->Game();
  const int roundAtStop = shadow.Round();
  EXPECT_EQ(Chips(a), 4900);

  const auto resumed = Restart();
  EXPECT_EQ(resumed.resumed, 1);
  EXPECT_EQ(resumed.refunded, 0);
  EXPECT_EQ(Chips(a), 4900) << "the stake stays in the resumed match";
  EXPECT_EQ(Chips(b), 4900);
  ASSERT_NE(MatchOf(id), nullptr);
  EXPECT_EQ(MatchOf(id)->GetState(), Server::Match::State::Running);

  for (Player* p : {&a, &b}) {
    auto answer = Rejoin(*p, id);
    ASSERT_TRUE(answer.contains("match")) << answer.dump();
    auto start = p->peer->MatchData(Op::kMatchStart);
    ASSERT_EQ(start.size(), 1u);
    const int seat = MatchOf(id)->SeatOf(p->userId);
    const Player& other = p == &a ? b : a;
    EXPECT_EQ(start[0]["is_reconnect"], true);
    EXPECT_EQ(start[0]["match_id"], id);
    EXPECT_EQ(start[0]["player_hand"].get<std::vector<int>>(), shadow.Hand(seat));
    EXPECT_EQ(start[0]["first_pile"].get<std::vector<int>>(), shadow.Pile());
    EXPECT_EQ(start[0]["opponent_card_count"], shadow.Hand(1 - seat).size());
    EXPECT_EQ(start[0]["my_points"], shadow.Points(seat));
    EXPECT_EQ(start[0]["opponent_points"], shadow.Points(1 - seat));
    EXPECT_EQ(start[0]["your_total_card"], shadow.CapturedCount(seat));
    EXPECT_EQ(start[0]["is_your_turn"], shadow.Turn() == seat);
    EXPECT_EQ(start[0]["total_card_count"], shadow.TotalCardCountForClient());
    EXPECT_EQ(start[0]["game_point"], 51);
    EXPECT_EQ(start[0]["game_prize"], 100);
    EXPECT_EQ(start[0]["game_type"], "normal");
    EXPECT_EQ(start[0]["opponent_id"], other.userId);
    EXPECT_EQ(start[0]["my_chips"], 4900);
  }

  // Played to the end, the match deals and scores exactly as the uncut one would have.
  for (int guard = 0; guard < 2000 && MatchOf(id)->GetState() == Server::Match::State::Running; ++guard)
    ThrowFirst(id, a, b, &shadow);
  ASSERT_EQ(MatchOf(id)->GetState(), Server::Match::State::Over);
  ASSERT_TRUE(shadow.IsOver());
  EXPECT_GT(shadow.Round(), roundAtStop) << "the resumed match dealt a new round from the saved generator";
  auto overA = a.peer->MatchData(Op::kMatchOver);
  ASSERT_EQ(overA.size(), 1u);
  const int seatA = MatchOf(id)->SeatOf(a.userId);
  EXPECT_EQ(overA[0]["my_points"], shadow.Points(seatA));
  EXPECT_EQ(overA[0]["opponent_points"], shadow.Points(1 - seatA));
  if (shadow.Winner()) {
    const bool aWon = *shadow.Winner() == seatA;
    EXPECT_EQ(overA[0]["winner"], aWon ? a.userId : b.userId);
    EXPECT_EQ(Chips(a), aWon ? 5100 : 4900);
    EXPECT_EQ(Chips(b), aWon ? 4900 : 5100);
  } else {
    EXPECT_FALSE(overA[0].contains("winner"));
    EXPECT_EQ(Chips(a), 5000);
    EXPECT_EQ(Chips(b), 5000);
  }
  EXPECT_EQ(core->bank.ReadRecord(a.userId).total, 1);
  ExpectLedgersMatch({&a, &b});
  EXPECT_TRUE(core->matchStore.All().empty()) << "a finished match leaves no saved state";

  // Another stop after the end: nothing resumes, nothing is paid or refunded again.
  const std::int64_t chipsA = Chips(a), chipsB = Chips(b);
  const auto again = Restart();
  EXPECT_EQ(again.resumed, 0);
  EXPECT_EQ(again.refunded, 0);
  EXPECT_EQ(Chips(a), chipsA);
  EXPECT_EQ(Chips(b), chipsB);
  EXPECT_EQ(core->bank.ReadRecord(a.userId).total, 1);
  ExpectLedgersMatch({&a, &b});
  Connect(a);
  EXPECT_FALSE(Join(a, id).contains("match"));
}

TEST_F(MatchResume, BotMatchKeepsItsBotAndPlaysOnAsItWouldHave) {
  Player p = NewPlayer("device-cccccccc");
  const std::string searchId = RpcPayload(p, "findcommon", {{"id", "0"}, {"point", "51"}});
  Join(p, searchId);
  clock.Advance(6.1);
  const std::string id = p.peer->MatchData(Op::kBotMatchReady).at(0)["bot_match"];
  Join(p, id);
  const json before = p.peer->MatchData(Op::kMatchStart).at(0);
  // The bot and the turn timer play a few throws.
  clock.Advance(40);
  ASSERT_EQ(MatchOf(id)->GetState(), Server::Match::State::Running);
  ASSERT_GE(p.peer->MatchData(Op::kThrowAccepted).size(), 3u);
  Pisti::Game shadow = *MatchOf(id)->Game();

  ASSERT_EQ(Restart().resumed, 1);
  auto answer = Rejoin(p, id);
  ASSERT_TRUE(answer.contains("match")) << answer.dump();
  const json after = p.peer->MatchData(Op::kMatchStart).at(0);
  for (const char* key : {"opponent_id", "opponent_name", "opponent_profile_url", "opponent_chips", "bot_name",
                          "bot_chip", "bot_win_count", "bot_lose_count", "bot_total_count", "my_name", "table_id"})
    EXPECT_EQ(after[key], before[key]) << key;
  EXPECT_EQ(after["is_reconnect"], true);
  const int seat = MatchOf(id)->SeatOf(p.userId);
  EXPECT_EQ(after["player_hand"].get<std::vector<int>>(), shadow.Hand(seat));

  // The rest is played by the bot and the turn timer, both with the bot's choice: the same
  // game played on without the stop ends with the same points.
  while (!shadow.IsOver()) shadow.Throw(shadow.Turn(), Pisti::ChooseBotCard(shadow, shadow.Turn()));
  clock.Advance(5000);
  auto over = p.peer->MatchData(Op::kMatchOver);
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(over[0]["my_points"], shadow.Points(seat));
  EXPECT_EQ(over[0]["opponent_points"], shadow.Points(1 - seat));
  const std::int64_t expected = !shadow.Winner() ? 5000 : *shadow.Winner() == seat ? 5100 : 4900;
  EXPECT_EQ(Chips(p), expected);
  ExpectLedgersMatch({&p});
}

TEST_F(MatchResume, PlayerNotBackForfeitsAfterTheAwayWindowFromTheRestart) {
  Player a = NewPlayer("device-aaaaaaaa");
  Player b = NewPlayer("device-bbbbbbbb");
  const std::string id = PairedMatch(a, b);
  ThrowFirst(id, a, b);
  // Most of the away window passes before the stop: it starts afresh after the restart.
  Drop(b);
  clock.Advance(50);
  ASSERT_EQ(Restart().resumed, 1);
  ASSERT_TRUE(Rejoin(a, id).contains("match"));
  clock.Advance(59);
  EXPECT_TRUE(a.peer->MatchData(Op::kMatchOver).empty());
  // Nobody threw for them: the turn timer threw for whoever was in turn.
  EXPECT_FALSE(a.peer->MatchData(Op::kThrowAccepted).empty());
  clock.Advance(2);
  auto over = a.peer->MatchData(Op::kMatchOver);
  ASSERT_EQ(over.size(), 1u);
  EXPECT_EQ(over[0]["winner"], a.userId);
  EXPECT_EQ(Chips(a), 5100);
  EXPECT_EQ(Chips(b), 4900);
  ExpectLedgersMatch({&a, &b});
}

TEST_F(MatchResume, UnreadableSavedStateIsRefundedOnce) {
  struct Case {
    const char* name;
    std::function<std::string(json)> spoil;
  };
  const Case cases[] = {
      {"not JSON", [](json) { return std::string("{\"version\": 1, \"match_id\": "); }},
      {"no game", [](json s) { s.erase("game"); return s.dump(); }},
      {"a card twice", [](json s) { s["game"]["deck"][0] = s["game"]["hands"][0][0]; return s.dump(); }},
      {"a card missing", [](json s) { s["game"]["deck"].erase(0); return s.dump(); }},
      {"a turn out of range", [](json s) { s["game"]["turn"] = 7; return s.dump(); }},
      {"a generator far beyond any game", [](json s) { s["game"]["draws"] = 1ULL << 40; return s.dump(); }},
      {"a generator that is not a number", [](json s) { s["game"]["seed"] = "x"; return s.dump(); }},
      {"one seat", [](json s) { s["seats"].erase(1); return s.dump(); }},
      {"a seat nobody paid for", [](json s) { s["seats"][0]["user_id"] = "someone-else"; return s.dump(); }},
      {"a number as a name", [](json s) { s["seats"][0]["name"] = 5; return s.dump(); }},
  };
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Player a = NewPlayer("device-a-" + std::to_string(n));
    Player b = NewPlayer("device-b-" + std::to_string(n++));
    const std::string id = PairedMatch(a, b);
    ThrowFirst(id, a, b);
    ThrowFirst(id, a, b);
    const std::string saved = SavedState(id);
    ASSERT_FALSE(saved.empty());
    core->matchStore.Save(id, c.spoil(json::parse(saved)));

    const auto resumed = Restart();
    EXPECT_EQ(resumed.resumed, 0);
    EXPECT_EQ(resumed.refunded, 1);
    EXPECT_EQ(MatchOf(id), nullptr);
    EXPECT_EQ(Chips(a), 5000);
    EXPECT_EQ(Chips(b), 5000);
    EXPECT_EQ(RefundRows(id), 2);
    EXPECT_TRUE(core->matchStore.All().empty());
    Connect(a);
    EXPECT_FALSE(Join(a, id).contains("match")) << "the client's rejoin finds the match ended";

    EXPECT_EQ(Restart().refunded, 0);
    EXPECT_EQ(RefundRows(id), 2) << "refunded once";
    EXPECT_EQ(Chips(a), 5000);
    ExpectLedgersMatch({&a, &b});
  }
}

TEST_F(MatchResume, SavedStateLeftBehindBySettlementIsDroppedNotReplayed) {
  Player a = NewPlayer("device-aaaaaaaa");
  Player b = NewPlayer("device-bbbbbbbb");
  const std::string id = PairedMatch(a, b);
  ThrowFirst(id, a, b);
  const std::string saved = SavedState(id);
  MatchData(a, id, Op::kLeave, {{"leave_game", true}});
  EXPECT_EQ(Chips(b), 5100);
  // The process stopped after the settlement and before the saved state went.
  core->matchStore.Save(id, saved);

  const auto resumed = Restart();
  EXPECT_EQ(resumed.resumed, 0);
  EXPECT_EQ(resumed.refunded, 0);
  EXPECT_EQ(Chips(a), 4900);
  EXPECT_EQ(Chips(b), 5100);
  EXPECT_TRUE(core->matchStore.All().empty());
  ExpectLedgersMatch({&a, &b});
}

TEST_F(MatchResume, StakeTakenButNoStateSavedIsRefunded) {
  Player a = NewPlayer("device-aaaaaaaa");
  Player b = NewPlayer("device-bbbbbbbb");
  const std::string id = PairedMatch(a, b);
  // The process stopped between the stake and the first save.
  core->matchStore.Remove(id);
  const auto resumed = Restart();
  EXPECT_EQ(resumed.resumed, 0);
  EXPECT_EQ(resumed.refunded, 1);
  EXPECT_EQ(Chips(a), 5000);
  EXPECT_EQ(Chips(b), 5000);
  ExpectLedgersMatch({&a, &b});
}
