#pragma once
// The chip credits a client may ask for: buy_chips, dispatched over its purpose (the ad button's
// prize, the last-chance refund, and the purposes other files add to the table in
// ChipCredits.cpp), and the one-time rating prize. The server decides every amount from its own
// rules: the client's "chip" is at most a request, capped or refused. Every credit is one
// ledger row with its reason; a refused request answers the balance unchanged, which the client
// reads as no credit.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "core/Outcome.h"

namespace Server {

struct ServerConfig;
class ChipBank;
class Database;
class BonusRpcs;

class ChipCredits {
 public:
  // Ledger reasons of the credits made here.
  static constexpr const char* kAdPrizeReason = "Ad Watched";
  static constexpr const char* kLastChanceReason = "Last Chance";
  static constexpr const char* kFiveStarReason = "Five Star Prize";
  static constexpr std::int64_t kLastChanceRefund = 200;
  static constexpr std::int64_t kLastChanceMaxStake = 10000;  // the offer is made up to this stake
  static constexpr std::int64_t kFiveStarPrize = 1000;

  // `bonus` serves the daily bonus's share and the gift.
  ChipCredits(const ServerConfig& config, ChipBank& bank, Database& db, BonusRpcs& bonus);

  Outcome<std::string> BuyChips(const std::string& userId, const std::optional<nlohmann::json>& payload);
  // {"chip": balance} the first time for an account, {"chip": 0} ever after.
  Outcome<std::string> FiveStarPrize(const std::string& userId);

  // Unix seconds; the ad limit counts the server's local calendar day. Tests set their own.
  void SetWallClock(std::function<std::int64_t()> now) { _now = std::move(now); }

  // A purpose's credit: the balance afterwards (the same balance when it is refused).
  using Purpose = std::int64_t (*)(ChipCredits&, const std::string& userId, std::int64_t requested);

  // The ad button's prize: the remote settings' "ad_prize" (the request capped to it), at most
  // "ad_limit" times a local day.
  static std::int64_t AdPrize(ChipCredits& credits, const std::string& userId, std::int64_t requested);
  // The last-chance refund: with "last_chance" on, once for the player's latest match when it was
  // a loss at a stake of 1 to 10000.
  static std::int64_t LastChance(ChipCredits& credits, const std::string& userId, std::int64_t requested);
  // The daily bonus's share (once per bonus) and a gift (once per gift), by the bonus's rules.
  static std::int64_t DailyBonusShare(ChipCredits& credits, const std::string& userId, std::int64_t requested);
  static std::int64_t Gift(ChipCredits& credits, const std::string& userId, std::int64_t requested);

  const ServerConfig& Config() const { return _config; }
  ChipBank& Bank() { return _bank; }
  Database& Db() { return _db; }
  std::int64_t WallNow() const { return _now(); }

 private:
  const ServerConfig& _config;
  ChipBank& _bank;
  Database& _db;
  BonusRpcs& _bonus;
  std::function<std::int64_t()> _now;
};

}  // namespace Server
