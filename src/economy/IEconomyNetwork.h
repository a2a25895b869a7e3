#pragma once
// The server calls of the daily bonus and the prize wheel (NetworkManager in the game, a fake in
// tests).
#include <functional>
#include <string>

class IEconomyNetwork {
 public:
  virtual ~IEconomyNetwork() = default;
  // The ad share of the daily bonus; `chip` is the amount asked for, as text.
  virtual void JustAddChip(const std::string& chip) = 0;
  // result(mult) runs on the main loop once the server has answered (never on a failed call).
  virtual void Spin(const std::string& fee, std::function<void(int mult)> result) = 0;
  virtual void GetNextDailyBonus() = 0;
};
