#pragma once
// The screen flow's and the popups' server calls on NetworkManager.
#include "screens/IScreensNetwork.h"

class NetworkManager;

class ScreensNetwork : public IScreensNetwork {
 public:
  explicit ScreensNetwork(NetworkManager* nm) : _nm(nm) {}

  void QuitMatchmaking() override;
  void Reconnect() override;
  void LeaveGame() override;
  void CancelWaitingTable() override;
  void SendFeedbackToServer(bool isBuy, bool showPopup, bool isBuyFail) override;
  void ClaimFiveStarPrize() override;

 private:
  NetworkManager* _nm;
};
