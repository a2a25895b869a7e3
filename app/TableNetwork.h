#pragma once
// The card table's and the end screen's server calls on NetworkManager.
#include "table/ITableNetwork.h"

class NetworkManager;

class TableNetwork : public ITableNetwork {
 public:
  explicit TableNetwork(NetworkManager* nm) : _nm(nm) {}

  void ThrowCard(int cardNo) override;
  void LeaveGame() override;
  void FindMatch(int roomId, int point) override;
  // Profiles come with the social features; this build has no profile call to make.
  void ProfileInfoRequest(const std::string& uid) override;
  void AddChip(const std::string& amount) override;
  void AddLastChanceChip(const std::string& amount) override;

 private:
  NetworkManager* _nm;
};
