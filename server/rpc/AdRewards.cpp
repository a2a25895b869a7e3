// buy_chips's ad-watch purposes: the ad button's prize under its daily limit and the
// last-chance refund of a lost match. Both take their amounts and switches from the remote
// settings the server itself sends ("ad_prize", "ad_limit", "last_chance").
#include <algorithm>
#include <ctime>

#include "RemoteConfig.h"
#include "ServerConfig.h"
#include "WireStrict.h"
#include "rpc/ChipCredits.h"
#include "storage/ChipBank.h"
#include "storage/Database.h"

namespace Server {

namespace {

Wire::RemoteConfig Settings(const ServerConfig& config) {
  auto read = Wire::RemoteConfig::Read(Wire::Strict::Dump(nlohmann::json::array({config.RemoteSettings()})), 0);
  return read ? *read : Wire::RemoteConfig{};
}

// The server's local calendar day of a unix time, as "YYYY-MM-DD".
std::string LocalDay(std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  char day[16];
  std::strftime(day, sizeof day, "%Y-%m-%d", &local);
  return day;
}

struct LastMatch {
  std::string matchId;
  std::int64_t stake = 0;
  std::string state;
  std::optional<std::string> winner;
};

// The match whose stake the player paid last.
std::optional<LastMatch> LastMatchOf(Database& db, const std::string& userId) {
  auto lock = db.Lock();
  auto s = db.Prepare(
      "SELECT match_money.match_id, match_money.stake, match_money.state, match_money.winner FROM ledger "
      "JOIN match_money ON match_money.match_id = ledger.ref "
      "WHERE ledger.user_id = ? AND ledger.reason = 'stake' ORDER BY ledger.id DESC LIMIT 1");
  s.Bind(1, userId);
  if (!s.Step()) return std::nullopt;
  LastMatch match{s.Text(0), s.Int(1), s.Text(2), std::nullopt};
  if (!s.IsNull(3)) match.winner = s.Text(3);
  return match;
}

}  // namespace

std::int64_t ChipCredits::AdPrize(ChipCredits& credits, const std::string& userId, std::int64_t requested) {
  const Wire::RemoteConfig settings = Settings(credits.Config());
  const std::int64_t amount = std::min<std::int64_t>(requested, settings.adPrize);
  if (amount < 1 || settings.adLimit < 1) return credits.Bank().Balance(userId);
  // One reference per watch of the day ("2026-12-25#1" …): the ledger's unique reference keeps
  // the count at the limit even when two requests race.
  const std::string day = LocalDay(credits.WallNow());
  for (int watch = 1; watch <= settings.adLimit; ++watch)
    if (credits.Bank().Credit(userId, amount, kAdPrizeReason, day + "#" + std::to_string(watch))) break;
  return credits.Bank().Balance(userId);
}

std::int64_t ChipCredits::LastChance(ChipCredits& credits, const std::string& userId, std::int64_t requested) {
  const std::int64_t amount = std::min(requested, kLastChanceRefund);
  auto match = LastMatchOf(credits.Db(), userId);
  const bool lost = match && match->state == "over" && match->winner && *match->winner != userId;
  if (amount >= 1 && Settings(credits.Config()).lastChance && lost && match->stake >= 1 &&
      match->stake <= kLastChanceMaxStake)
    credits.Bank().Credit(userId, amount, kLastChanceReason, match->matchId);  // once per match
  return credits.Bank().Balance(userId);
}

}  // namespace Server
