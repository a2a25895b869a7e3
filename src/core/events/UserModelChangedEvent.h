#pragma once
// The record-changed match-state message (Wire::RecordChanged, missing values as 0).
// Building it writes those four values into the current player's record, when there is one.
#include <cstdint>

#include <nlohmann/json.hpp>

#include "MatchStatePayloads.h"

class UserModelChangedEvent {
 public:
  explicit UserModelChangedEvent(const nlohmann::json& data);
  explicit UserModelChangedEvent(const Wire::RecordChanged& data);

  std::int64_t CurrentChip() const { return _currentChip; }
  int TotalGame() const { return _totalGame; }
  int Lost() const { return _lost; }
  int Wins() const { return _wins; }

 private:
  std::int64_t _currentChip = 0;  // 64-bit: balances pass 2,147,483,647
  int _totalGame = 0;
  int _lost = 0;
  int _wins = 0;
};
