// The daily bonus, the prize wheel and their credits: the server decides every amount, pays
// each once, and every balance stays the sum of its ledger.
#include "Protocol.h"
#include "ServerFixture.h"
#include "EconomyRpcPayloads.h"
#include "WheelMessages.h"

using nlohmann::json;

// Tests share one hand-moved clock: they add to `now` to let server time pass, then log in or call
// an RPC and compare balances.
class Bonus : public ServerFixture {
 protected:
  void SetUp() override {
    auto config = TestConfig();
    // With no delay the very first login already pays a bonus, which most tests here start from.
    config.firstDailyBonusDelay = 0;
    config.dailyBonusInterval = 1000;
    Build(config);
  }
  // Hides the fixture's Build, so a test that builds again with its own config still gets the
  // clock and the fixed seed on its router.
  void Build(const Server::ServerConfig& config) {
    ServerFixture::Build(config);
    // The lambda reads `now` at each call, so a later `now +=` is seen without another Build.
    core->router.Bonus().SetClock([this] { return now; });
    core->router.Bonus().SeedRandom(7);
  }
  json Login(Player& p) { return json::parse(RpcPayload(p, "get_login_data", {{"vers", 124}, {"platform", 1}})); }
  // This is a real login, not a query: if a bonus is due, calling it grants the bonus and moves
  // the balance.
  std::int64_t LoginBonus(Player& p) { return Login(p)["user_data"]["daily_bonus"].get<std::int64_t>(); }
  // The value is the time left until the next bonus, not a point in time.
  std::int64_t NextDaily(const json& login) { return login["user_data"]["data"][0]["value"]["next_daily"].get<std::int64_t>(); }
  void ExpectLedgerHolds(const Player& p) { EXPECT_EQ(core->bank.LedgerSum(p.userId), Chips(p)); }

  std::int64_t now = 1'700'000'000;
};

TEST_F(Bonus, DailyBonusIsGrantedOncePerIntervalAtLoginOrOnRequest) {
  Player p = NewPlayer("device-aaaaaaaa");
  const std::int64_t start = Chips(p);
  json first = Login(p);
  const std::int64_t bonus = first["user_data"]["daily_bonus"];
  EXPECT_GE(bonus, 200);
  EXPECT_LE(bonus, 750);
  EXPECT_EQ(bonus % 50, 0) << "the wheel's decoys are multiples of 50";
  EXPECT_EQ(first["user_data"]["chip"], start + bonus) << "the login data carries the credited balance";
  EXPECT_EQ(NextDaily(first), 1000);

  // A reconnection in the same interval grants nothing and counts down.
  now += 400;
  // 400 of the 1000 have passed, so 600 remain.
  json again = Login(p);
  EXPECT_EQ(again["user_data"]["daily_bonus"], 0);
  EXPECT_EQ(NextDaily(again), 600);
  EXPECT_EQ(Wire::DailyBonusAnswer::Read(json::parse(RpcPayload(p, "get_next_daily_bonus"))),
            (Wire::DailyBonusAnswer{0, 600}));

  // Once due, the request grants it; the login after does not grant it again.
  now += 600;
  // 400 + 600 = 1000: the bonus is due exactly when the interval ends, not one step later.
  auto next = Wire::DailyBonusAnswer::Read(json::parse(RpcPayload(p, "get_next_daily_bonus")));
  EXPECT_GT(next.bonus, 0);
  EXPECT_EQ(next.nextDaily, 1000);
  EXPECT_EQ(LoginBonus(p), 0);
  EXPECT_EQ(Chips(p), start + bonus + next.bonus);
  ExpectLedgerHolds(p);
}

TEST_F(Bonus, FirstBonusWaitsTheConfiguredDelayFromTheFirstLogin) {
  auto config = TestConfig();
  config.firstDailyBonusDelay = 500;
  config.dailyBonusInterval = 1000;
  Build(config);
  Player p = NewPlayer("device-aaaaaaaa");
  json first = Login(p);
  EXPECT_EQ(first["user_data"]["daily_bonus"], 0);
  EXPECT_EQ(NextDaily(first), 500);
  // One short of the 500. This login grants nothing and doesn't restart the wait, so one more step
  // is enough.
  now += 499;
  EXPECT_EQ(LoginBonus(p), 0);
  now += 1;
  EXPECT_GT(LoginBonus(p), 0);
}

TEST_F(Bonus, DailyBonusShareIsPaidOncePerBonusAndCappedByTheServer) {
  Player p = NewPlayer("device-aaaaaaaa");
  const std::int64_t bonus = LoginBonus(p);
  const std::int64_t afterBonus = Chips(p);
  // Claims the share with the given ask and returns the balance the server answers with.
  auto share = [&](const json& chip) {
    json payload = {{"reason", Wire::ChipReason::kDailyBonusWatched}};
    if (!chip.is_null()) payload["chip"] = chip;
    return Wire::ChipBalance::Read(json::parse(RpcPayload(p, "buy_chips", payload))).chip;
  };
  // The ratio of the local settings is 1.0: the share is the bonus; asking for more pays no more.
  EXPECT_EQ(share(std::to_string(bonus * 100)), afterBonus + bonus);
  EXPECT_EQ(share(std::to_string(bonus)), afterBonus + bonus) << "a second claim for the same bonus pays nothing";

  // The next bonus has its own share, and a smaller ask lowers it.
  now += 1000;
  const std::int64_t second = LoginBonus(p);
  ASSERT_GT(second, 0);
  const std::int64_t before = Chips(p);
  EXPECT_EQ(share("10"), before + 10);
  // The smaller ask used up the whole share: the rest of the bonus can't be claimed afterwards.
  EXPECT_EQ(share("10"), before + 10);
  ExpectLedgerHolds(p);
}

TEST_F(Bonus, ShareBeforeAnyBonusAndUnknownReasonsPayNothing) {
  auto config = TestConfig();
  config.firstDailyBonusDelay = 500;
  Build(config);
  Player p = NewPlayer("device-aaaaaaaa");
  // This login only starts the 500 wait, so no bonus exists to take a share of.
  Login(p);
  const std::int64_t start = Chips(p);
  // A known reason with nothing to pay answers with the unchanged balance; the unknown or absent
  // reasons below are errors instead.
  EXPECT_EQ(Wire::ChipBalance::Read(json::parse(RpcPayload(p, "buy_chips", {{"chip", "500"}, {"reason", "Daily Bonus Watched"}}))).chip,
            start);
  for (const json& payload : {json{{"chip", "500"}, {"reason", "Free Chips"}}, json{{"chip", "500"}}, json::object()})
    EXPECT_TRUE(Rpc(p, "buy_chips", payload).contains("error")) << payload.dump();
  EXPECT_EQ(Chips(p), start);
  ExpectLedgerHolds(p);
}

TEST_F(Bonus, GiftIsPaidOncePerGiftWithTheServersAmount) {
  Player p = NewPlayer("device-aaaaaaaa");
  // Login pays the daily bonus at once, so `start` is read after it to leave only gifts in the
  // sums.
  Login(p);
  const std::int64_t start = Chips(p);
  auto gift = [&](const std::string& chip) {
    return Wire::ChipBalance::Read(
               json::parse(RpcPayload(p, "buy_chips", {{"chip", chip}, {"reason", Wire::ChipReason::kNotification}})))
        .chip;
  };
  EXPECT_EQ(gift("5000"), start) << "no gift was sent: nothing to pay";
  // Two gifts are open together, and the later one is claimed first below, so claims needn't
  // follow the order of granting.
  core->router.Bonus().GrantGift(p.userId, 5000);
  core->router.Bonus().GrantGift(p.userId, 300);
  EXPECT_EQ(gift("300"), start + 300) << "the notification's amount picks its gift";
  EXPECT_EQ(gift("300"), start + 300) << "a gift is paid once";
  EXPECT_EQ(gift("9999999"), start + 300) << "an amount no gift holds pays nothing";
  EXPECT_EQ(gift("5000"), start + 5300);
  EXPECT_EQ(gift("5000"), start + 5300);
  ExpectLedgerHolds(p);
}

TEST_F(Bonus, SpinTakesAnAllowedStakeThePlayerHoldsAndPaysTheDrawnMultiple) {
  auto config = TestConfig();
  // 1000 chips put the 5000 stake out of reach, yet leave at least 900 after the 100 spin, enough
  // for the 500 one.
  config.startingChips = 1000;
  Build(config);
  Player p = NewPlayer("device-aaaaaaaa");
  struct Case {
    json fee;
    bool accepted;
  };
  // "777" is refused although the balance covers it, so holding the chips isn't enough. Accepted
  // stakes may come as text or as a number.
  for (const Case& c : {Case{"777", false}, Case{"-100", false}, Case{"abc", false}, Case{nullptr, false},
                        Case{"5000", false} /* a stake above the balance */, Case{"100", true}, Case{500, true}}) {
    const std::int64_t before = Chips(p);
    json payload = json::object();
    // The null fee stands for a request with no "chips" field at all.
    if (!c.fee.is_null()) payload["chips"] = c.fee;
    json answer = Rpc(p, "spin", payload);
    if (!c.accepted) {
      EXPECT_TRUE(answer.contains("error")) << payload.dump();
      EXPECT_EQ(Chips(p), before);
      continue;
    }
    ASSERT_TRUE(answer.contains("rpc")) << answer.dump();
    auto spin = Wire::SpinAnswer::Read(json::parse(answer["rpc"]["payload"].get<std::string>()));
    const std::int64_t fee = c.fee.is_string() ? std::stoll(c.fee.get<std::string>()) : c.fee.get<std::int64_t>();
    EXPECT_TRUE(spin.mult == 0 || spin.mult == 1 || spin.mult == 2 || spin.mult == 3) << spin.mult;
    // The multiple covers the stake too: from 1000 with a fee of 100, a 3 gives 1000 - 100 + 300 =
    // 1200, a 1 returns the stake and a 0 loses it.
    EXPECT_EQ(spin.chip, before - fee + fee * spin.mult);
    EXPECT_EQ(Chips(p), spin.chip);
  }
  ExpectLedgerHolds(p);
}

TEST_F(Bonus, WheelMultipliersFallAsTheSlicesShow) {
  // Of twelve slices: one pays the third multiplier, two the second, two the first, seven nothing.
  std::map<int, int> seen;
  // 12000 draws over twelve slices make about 1000 per slice, and the fixed seed keeps the counts
  // the same from run to run.
  for (int i = 0; i < 12000; ++i) ++seen[core->router.Bonus().DrawMultiplier()];
  // This has to come before the lookups below, as operator[] adds a missing key and would hide a
  // multiplier that was never drawn.
  ASSERT_EQ(seen.size(), 4u);
  // The margins are near five standard deviations; for this slice one deviation is about 30 draws.
  EXPECT_NEAR(seen[3], 1000, 150);
  EXPECT_NEAR(seen[2], 2000, 200);
  EXPECT_NEAR(seen[1], 2000, 200);
  EXPECT_NEAR(seen[0], 7000, 300);
}
