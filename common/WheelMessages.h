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


}  // namespace Wire
