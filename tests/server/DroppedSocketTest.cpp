// A socket dropped at any step of a match leaves every chip accounted for: each player's ledger
// sums to the balance, the two balances together never change, and nothing is paid twice.
#include "Protocol.h"
#include "ServerFixture.h"

using nlohmann::json;
namespace Op = Protocol::OpCode;

class DroppedSocket : public ServerFixture, public ::testing::WithParamInterface<int> {
 protected:
  void ExpectLedgersMatch(const Player& a, const Player& b) {
    EXPECT_EQ(core->bank.LedgerSum(a.userId), Chips(a));
    EXPECT_EQ(core->bank.LedgerSum(b.userId), Chips(b));
  }
};

// Steps: 0 after the search, 1 after the first join, 2 after the second search, 3 after both
// joined, 4+ after that many throws.
TEST_P(DroppedSocket, LeavesChipsConsistent) {
  const int dropAt = GetParam();
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb");
  const json search = {{"id", "0"}, {"point", "21"}};
  std::string id;
  auto step = [&](int n) {
    if (n == dropAt) Drop(b);
    return n != dropAt;
  };
  bool bConnected = true;
  id = RpcPayload(a, "findcommon", search);
  if (!step(0)) bConnected = false;
  Join(a, id);
  if (bConnected && !step(1)) bConnected = false;
  if (bConnected) RpcPayload(b, "findcommon", search);
  if (bConnected && !step(2)) bConnected = false;
  if (bConnected) Join(b, id);
  if (bConnected && !step(3)) bConnected = false;
  for (int throwsDone = 0; bConnected && MatchOf(id) && MatchOf(id)->GetState() == Server::Match::State::Running;) {
    const auto* match = MatchOf(id);
    const int seat = match->Game()->Turn();
    Player& p = match->Seats()[seat].userId == a.userId ? a : b;
    MatchData(p, id, Op::kThrow, {{"thrown_card", match->Game()->Hand(seat).front()}});
    ++throwsDone;
    if (!step(3 + throwsDone)) bConnected = false;
  }
  ExpectLedgersMatch(a, b);
  // However the rest goes (forfeit, a bot match for the one left, turn timers), once it is over
  // the books balance: what one lost the other won, or a bot took a stake in a match of its own.
  clock.Advance(10000);
  ExpectLedgersMatch(a, b);
  EXPECT_FALSE(core->matches.RunningMatchOf(b.userId).has_value());
  const auto botStakes = [&](const Player& p) {
    auto s = core->db.Prepare(
        "SELECT COALESCE(SUM(l.amount), 0) FROM ledger l JOIN match_money m ON m.match_id = l.ref "
        "WHERE l.user_id = ? AND l.reason IN ('stake', 'prize', 'refund') AND m.match_id IN "
        "(SELECT ref FROM ledger WHERE reason = 'stake' GROUP BY ref HAVING COUNT(*) = 1)");
    s.Bind(1, p.userId);
    s.Step();
    return s.Int(0);
  };
  EXPECT_EQ(Chips(a) + Chips(b) - botStakes(a) - botStakes(b), 10000);
  // The one who stayed has no match left hanging, not even a bot match never joined.
  EXPECT_FALSE(core->matches.RunningMatchOf(a.userId).has_value());
  EXPECT_EQ(core->matches.MatchCount(), 0u);
}

INSTANTIATE_TEST_SUITE_P(EveryStep, DroppedSocket, ::testing::Range(0, 60));

TEST(ChipBank, StakeIsAllOrNoneAndTakenOnce) {
  Server::Database db(TestDatabase::Fresh());
  Server::ChipBank bank(db);
  Server::AccountStore accounts(db, bank);
  auto rich = accounts.LoginDevice("device-rich-1", true, "", 500)->account.userId;
  auto poor = accounts.LoginDevice("device-poor-1", true, "", 50)->account.userId;
  EXPECT_FALSE(bank.TakeStakes("m1", {rich, poor}, 100));
  EXPECT_EQ(bank.Balance(rich), 500) << "nobody pays when one cannot";
  EXPECT_TRUE(bank.TakeStakes("m2", {rich}, 100));
  EXPECT_FALSE(bank.TakeStakes("m2", {rich}, 100));
  EXPECT_EQ(bank.Balance(rich), 400);
}

TEST(ChipBank, SettlementPaysOnceAndDrawsRefund) {
  Server::Database db(TestDatabase::Fresh());
  Server::ChipBank bank(db);
  Server::AccountStore accounts(db, bank);
  auto a = accounts.LoginDevice("device-aaaa-1", true, "", 1000)->account.userId;
  auto b = accounts.LoginDevice("device-bbbb-1", true, "", 1000)->account.userId;
  ASSERT_TRUE(bank.TakeStakes("win", {a, b}, 100));
  bank.Settle("win", {a, b}, a, 200);
  bank.Settle("win", {a, b}, b, 200);  // a second settlement of the same match
  EXPECT_EQ(bank.Balance(a), 1100);
  EXPECT_EQ(bank.Balance(b), 900);
  EXPECT_EQ(bank.ReadRecord(a).wins, 1);
  EXPECT_EQ(bank.ReadRecord(b).lost, 1);
  EXPECT_EQ(bank.ReadRecord(b).total, 1);

  ASSERT_TRUE(bank.TakeStakes("draw", {a, b}, 100));
  auto records = bank.Settle("draw", {a, b}, std::nullopt, 200);
  EXPECT_EQ(bank.Balance(a), 1100);
  EXPECT_EQ(bank.Balance(b), 900);
  EXPECT_EQ(records[0].total, 2);
  EXPECT_EQ(records[0].wins, 1);

  // A match the bot won costs the player the stake only.
  ASSERT_TRUE(bank.TakeStakes("bot", {a}, 100));
  bank.Settle("bot", {a}, a + "b", 200);
  EXPECT_EQ(bank.Balance(a), 1000);
  EXPECT_EQ(bank.LedgerSum(a), bank.Balance(a));
  EXPECT_EQ(bank.LedgerSum(b), bank.Balance(b));
}

TEST(ChipBank, StakesOfMatchesCutShortByAStopAreRefunded) {
  Server::Database db(TestDatabase::Fresh());
  Server::ChipBank bank(db);
  Server::AccountStore accounts(db, bank);
  auto a = accounts.LoginDevice("device-aaaa-1", true, "", 1000)->account.userId;
  ASSERT_TRUE(bank.TakeStakes("cut", {a}, 300));
  EXPECT_EQ(bank.RefundUnsettled(), 1);
  EXPECT_EQ(bank.RefundUnsettled(), 0);
  EXPECT_EQ(bank.Balance(a), 1000);
  bank.Settle("cut", {a}, a, 600);
  EXPECT_EQ(bank.Balance(a), 1000) << "a refunded match pays nothing later";
  EXPECT_EQ(bank.LedgerSum(a), 1000);
}

TEST(ChipBank, CreditWithAReferenceHappensOnce) {
  Server::Database db(TestDatabase::Fresh());
  Server::ChipBank bank(db);
  Server::AccountStore accounts(db, bank);
  auto a = accounts.LoginDevice("device-aaaa-1", true, "", 0)->account.userId;
  EXPECT_TRUE(bank.Credit(a, 50, "gift", std::string("n1")));
  EXPECT_FALSE(bank.Credit(a, 50, "gift", std::string("n1")));
  EXPECT_THROW(bank.Credit(a, -100, "fine"), Server::DatabaseError) << "a balance never goes below zero";
  EXPECT_EQ(bank.Balance(a), 50);
  EXPECT_EQ(bank.LedgerSum(a), 50);
}
