#pragma once
// The daily bonus's and the prize wheel's server calls on NetworkManager.
#include "economy/IEconomyNetwork.h"

class NetworkManager;

class EconomyNetwork : public IEconomyNetwork {
 public:
  explicit EconomyNetwork(NetworkManager* nm) : _nm(nm) {}

  void JustAddChip(const std::string& chip) override;
  void Spin(const std::string& fee, std::function<void(int mult)> result) override;
  void GetNextDailyBonus() override;

 private:
  NetworkManager* _nm;
};
