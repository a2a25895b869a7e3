#pragma once
// The daily bonus, the prize wheel and the credits tied to them. The server decides every
// amount: the daily bonus is granted at login (or on "get_next_daily_bonus") once its time has
// come; "spin" takes an allowed stake the player can pay and pays the stake times a multiplier
// drawn here; "buy_chips" pays the daily-bonus share once per bonus and a gift once per gift.
// Every movement is one ledger row with its reason, in one transaction per call.
#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>

#include "core/Outcome.h"
#include "nlohmann/json.hpp"

namespace Server {

struct ServerConfig;
class AccountStore;
class ChipBank;
class Database;

class BonusRpcs {
 public:
  // Ledger reasons.
  static constexpr const char* kDailyBonus = "daily bonus";
  static constexpr const char* kDailyBonusShare = "daily bonus share";
  static constexpr const char* kGift = "gift";
  static constexpr const char* kSpinFee = "wheel fee";
  static constexpr const char* kSpinPrize = "wheel prize";

  BonusRpcs(const ServerConfig& config, Database& db, ChipBank& bank, AccountStore& accounts);

  // What the login data carries: the bonus granted by this login (0: none) and the seconds
  // until the next one.
  struct DailyBonusState {
    std::int64_t bonus = 0;
    std::int64_t nextDaily = 0;
  };
  // Grants the bonus when it is due; the state after.
  DailyBonusState DailyBonusAtLogin(const std::string& userId);
  Outcome<std::string> GetNextDailyBonus(const std::string& userId);
  Outcome<std::string> Spin(const std::string& userId, const std::optional<nlohmann::json>& payload);
  // Two purposes of "buy_chips" (its one table is in ChipCredits.cpp): the daily-bonus share and
  // the gift.
  Outcome<std::string> DailyBonusShare(const std::string& userId, std::optional<std::int64_t> asked);
  Outcome<std::string> NotificationGift(const std::string& userId, std::optional<std::int64_t> asked);

  // A gift notification for the player (what sends a gift push stores it first); its id.
  std::int64_t GrantGift(const std::string& userId, std::int64_t amount);

  // Unix seconds; tests set their own clock and random source.
  void SetClock(std::function<std::int64_t()> now) { _now = std::move(now); }
  void SeedRandom(std::uint64_t seed) { _random.seed(seed); }
  // The multiplier a spin pays, drawn as the wheel's slices fall: of twelve, one pays the
  // third multiplier, two the second, two the first, seven nothing.
  int DrawMultiplier();

 private:
  std::string Balance(const std::string& userId);
  double AdRatio() const;

  const ServerConfig& _config;
  Database& _db;
  ChipBank& _bank;
  AccountStore& _accounts;
  std::function<std::int64_t()> _now;
  std::mt19937_64 _random;
};

}  // namespace Server
