#pragma once
// The daily bonus, the prize wheel and the chip credits of the daily-bonus share and the gift
// notification: what the server reads from "spin" and "buy_chips" (strictly), and the answers
// of "spin", "get_next_daily_bonus" and "buy_chips" (read tolerantly by the client). The keys
// are those of Wire::EconomyKey.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Wire {

// The "reason" values of "buy_chips": which credit the client asks for.
struct BuyChipsReason {
  static constexpr const char* kAdWatched = "Ad Watched";
  static constexpr const char* kDailyBonus = "Daily Bonus Watched";
  static constexpr const char* kNotification = "Notification";
};

// "buy_chips" as the server reads it: the reason, and the amount asked for when it is a number
// (the server pays by its own rules; the amount can only lower what it pays).
struct CreditRequest {
  std::string reason;
  std::optional<std::int64_t> chip;
  static std::optional<CreditRequest> ReadStrict(const nlohmann::json& payload);
};

// "spin" as the server reads it: the stake.
struct SpinRequest {
  std::int64_t fee = 0;
  static std::optional<SpinRequest> ReadStrict(const nlohmann::json& payload);
};

// The "spin" answer: the new balance and the multiplier the wheel stops on (0: an empty slice).
struct SpinAnswer {
  std::int64_t chip = 0;
  int mult = 0;
  bool operator==(const SpinAnswer&) const = default;
  nlohmann::json Write() const;
  static SpinAnswer Read(const nlohmann::json& j);
};

// The "get_next_daily_bonus" answer: the bonus granted now (0: not due yet) and the seconds
// until the next one.
struct DailyBonusAnswer {
  std::int64_t bonus = 0;
  std::int64_t nextDaily = 0;
  bool operator==(const DailyBonusAnswer&) const = default;
  nlohmann::json Write() const;
  static DailyBonusAnswer Read(const nlohmann::json& j);
};

// The "buy_chips" answer: the balance after the call (unchanged when nothing was credited).
struct CreditAnswer {
  std::int64_t chip = 0;
  bool operator==(const CreditAnswer&) const = default;
  nlohmann::json Write() const;
  static CreditAnswer Read(const nlohmann::json& j);
};

}  // namespace Wire
