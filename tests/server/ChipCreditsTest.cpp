// buy_chips's ad purposes and the rating prize against the server core: the amounts come from the
// server's remote settings, the ad prize stops at its daily limit until the next day, the
// last-chance refund pays once for a lost match only, the rating prize once per account, and
// every balance stays the sum of its ledger.
#include <gtest/gtest.h>

#include "EconomyRpcPayloads.h"
#include "Protocol.h"
#include "ServerFixture.h"
#include "rpc/ChipCredits.h"

using nlohmann::json;

namespace {

class ChipCreditsTest : public ServerFixture {
 protected:
  void SetUp() override { BuildWith({{"ad_limit", 3}, {"ad_prize", 100}, {"last_chance", true}}); }

  void BuildWith(const json& settings) {
    Server::ServerConfig config = TestConfig();
    config.remoteSettings = settings;
    Build(config);
    core->router.Credits().SetWallClock([this] { return wallClock; });
  }

  // The balance a buy_chips answer names.
  std::int64_t BuyChips(Player& p, const std::string& chip, const std::string& reason,
                        std::optional<std::string> purpose = std::nullopt) {
    auto text = RpcPayload(p, std::string(Protocol::Rpc::kBuyChips), Wire::BuyChipsPayload{chip, reason, purpose}.Write());
    return Wire::ChipBalance::Read(json::parse(text)).chip;
  }
  std::int64_t AdWatch(Player& p, const std::string& chip = "100") { return BuyChips(p, chip, "Ad Watched"); }
  std::int64_t LastChance(Player& p, const std::string& chip = "200") {
    return BuyChips(p, chip, "Ad Watched", std::string(Wire::ChipPurpose::kLastChance));
  }
  int LedgerRows(const Player& p, const std::string& reason) {
    auto s = core->db.Prepare("SELECT COUNT(*) FROM ledger WHERE user_id = ? AND reason = ?");
    s.Bind(1, p.userId).Bind(2, reason);
    s.Step();
    return static_cast<int>(s.Int(0));
  }
  void ExpectBooksBalance(const Player& p) { EXPECT_EQ(core->bank.LedgerSum(p.userId), Chips(p)); }

  // A match at `room` that `loser` gives up (opcode 4): the other player wins it.
  void PlayAndLose(Player& loser, Player& winner, int room) {
    const std::string matchId = PairedMatch(loser, winner, room);
    MatchData(loser, matchId, Protocol::OpCode::kLeave, json::object());
    ASSERT_TRUE(core->bank.Settled(matchId));
  }

  std::int64_t wallClock = 1'766'664'000;  // 2025-12-25 12:00 UTC
};

TEST_F(ChipCreditsTest, TheAdPrizeIsTheServersAmountUpToTheDailyLimitAndComesBackTheNextDay) {
  Player a = NewPlayer("device-aaaaaaaa");
  const std::int64_t start = Chips(a);
  EXPECT_EQ(AdWatch(a), start + 100);
  // A larger request is capped to the server's prize; a smaller one is taken as asked.
  EXPECT_EQ(AdWatch(a, "5000"), start + 200);
  EXPECT_EQ(AdWatch(a, "40"), start + 240);
  // The fourth watch of the day is refused: the balance comes back unchanged.
  EXPECT_EQ(AdWatch(a), start + 240);
  EXPECT_EQ(LedgerRows(a, "Ad Watched"), 3);
  wallClock += 24 * 3600;
  EXPECT_EQ(AdWatch(a), start + 340);
  EXPECT_EQ(LedgerRows(a, "Ad Watched"), 4);
  ExpectBooksBalance(a);
}

TEST_F(ChipCreditsTest, WithoutAnAdLimitOrWithANonPositiveRequestNothingIsCredited) {
  BuildWith(json::object());  // the local defaults: "ad_limit" 0
  Player a = NewPlayer("device-aaaaaaaa");
  const std::int64_t start = Chips(a);
  EXPECT_EQ(AdWatch(a), start);
  BuildWith({{"ad_limit", 3}});
  Player b = NewPlayer("device-bbbbbbbb");
  const std::int64_t startB = Chips(b);
  EXPECT_EQ(AdWatch(b, "0"), startB);
  EXPECT_EQ(AdWatch(b, "-100"), startB);
  EXPECT_EQ(LedgerRows(b, "Ad Watched"), 0);
}

TEST_F(ChipCreditsTest, MalformedOrUnknownRequestsAreRefusedAsBadInput) {
  Player a = NewPlayer("device-aaaaaaaa");
  const json cases[] = {
      json::object(),
      {{"chip", "12abc"}, {"reason", "Ad Watched"}},
      {{"chip", 1.5}, {"reason", "Ad Watched"}},
      {{"chip", "100"}},
      {{"chip", "100"}, {"reason", 7}},
      {{"chip", "100"}, {"reason", "Ad Watched"}, {"purpose", 3}},
      {{"chip", "100"}, {"reason", "Free Chips"}},
      {{"chip", "100"}, {"reason", "Ad Watched"}, {"purpose", "jackpot"}},
  };
  for (const json& payload : cases) {
    json answer = Rpc(a, std::string(Protocol::Rpc::kBuyChips), payload);
    EXPECT_EQ(answer.value("error", json::object()).value("code", 0), 3) << payload.dump();
  }
  EXPECT_EQ(Rpc(a, std::string(Protocol::Rpc::kBuyChips)).value("error", json::object()).value("code", 0), 3);
  EXPECT_EQ(core->bank.Balance(a.userId), core->config.startingChips);
}

TEST_F(ChipCreditsTest, TheLastChanceRefundsTheLatestLostMatchOnce) {
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb");
  // Nothing played yet: nothing to refund.
  const std::int64_t start = Chips(a);
  EXPECT_EQ(LastChance(a), start);
  PlayAndLose(a, b, 0);
  const std::int64_t afterLoss = Chips(a);
  // The request is capped to the refund; the refund comes once for the match.
  EXPECT_EQ(LastChance(a, "5000"), afterLoss + 200);
  EXPECT_EQ(LastChance(a), afterLoss + 200);
  // The winner of that match gets no refund.
  const std::int64_t winner = Chips(b);
  EXPECT_EQ(LastChance(b), winner);
  EXPECT_EQ(LedgerRows(a, "Last Chance"), 1);
  EXPECT_EQ(LedgerRows(b, "Last Chance"), 0);
  // A later loss is refunded again; a refund request after a win is not.
  PlayAndLose(a, b, 0);
  const std::int64_t secondLoss = Chips(a);
  EXPECT_EQ(LastChance(a), secondLoss + 200);
  PlayAndLose(b, a, 0);
  const std::int64_t afterWin = Chips(a);
  EXPECT_EQ(LastChance(a), afterWin);
  EXPECT_EQ(LedgerRows(a, "Last Chance"), 2);
  ExpectBooksBalance(a);
  ExpectBooksBalance(b);
}

TEST_F(ChipCreditsTest, TheLastChanceNeedsTheOfferOnAndAStakeTheOfferIsMadeFor) {
  struct Case {
    const char* name;
    json settings;
    int room;
    bool refunded;
  };
  const Case cases[] = {
      {"offer on, stake 10000", {{"last_chance", true}}, 2, true},
      {"offer off", {{"last_chance", false}}, 2, false},
      {"stake 100000", {{"last_chance", true}}, 3, false},
  };
  for (const Case& c : cases) {
    BuildWith(c.settings);
    Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb");
    core->bank.Credit(a.userId, 200000, "test");
    core->bank.Credit(b.userId, 200000, "test");
    PlayAndLose(a, b, c.room);
    const std::int64_t afterLoss = Chips(a);
    EXPECT_EQ(LastChance(a), afterLoss + (c.refunded ? 200 : 0)) << c.name;
    ExpectBooksBalance(a);
  }
}

TEST_F(ChipCreditsTest, TheRatingPrizePaysOncePerAccount) {
  Player a = NewPlayer("device-aaaaaaaa"), b = NewPlayer("device-bbbbbbbb");
  const std::int64_t start = Chips(a);
  auto prize = [&](Player& p) {
    return Wire::ChipBalance::Read(json::parse(RpcPayload(p, std::string(Protocol::Rpc::kFiveStarPrize)))).chip;
  };
  EXPECT_EQ(prize(a), start + 1000);
  EXPECT_EQ(prize(a), 0);
  Connect(a);  // a new session of the same account
  EXPECT_EQ(prize(a), 0);
  const std::int64_t startB = Chips(b);
  EXPECT_EQ(prize(b), startB + 1000);
  EXPECT_EQ(Chips(a), start + 1000);
  EXPECT_EQ(LedgerRows(a, "Five Star Prize"), 1);
  ExpectBooksBalance(a);
  ExpectBooksBalance(b);
}

}  // namespace
