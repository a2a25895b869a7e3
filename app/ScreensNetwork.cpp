/*
 * Forwards the screens' and popups' requests to the network manager with their arguments
 * unchanged; when the manager pointer is null each call silently does nothing.
 */
#include "ScreensNetwork.h"

#include "net/NetworkManager.h"

void ScreensNetwork::QuitMatchmaking() {
  if (_nm) _nm->QuitMatchmaking();
}

void ScreensNetwork::Reconnect() {
  if (_nm) _nm->Reconnect();
}

void ScreensNetwork::LeaveGame() {
  if (_nm) _nm->LeaveGame();
}

void ScreensNetwork::CancelWaitingTable() {
  if (_nm) _nm->CancelWaitingTable();
}

void ScreensNetwork::SendFeedbackToServer(bool isBuy, bool showPopup, bool isBuyFail) {
  if (_nm) _nm->SendFeedbackToServer(isBuy, showPopup, isBuyFail);
}

void ScreensNetwork::ClaimFiveStarPrize() {
  if (_nm) _nm->ClaimFiveStarPrize();
}
