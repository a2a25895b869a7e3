/*
 * Forwards the table's calls unchanged to a NetworkManager it does not own. With a null manager a
 * call is dropped silently, and the caller gets no sign of it.
 */
#include "TableNetwork.h"

#include "net/NetworkManager.h"

void TableNetwork::ThrowCard(int cardNo) {
  if (_nm) _nm->ThrowCard(cardNo);
}

void TableNetwork::LeaveGame() {
  if (_nm) _nm->LeaveGame();
}

void TableNetwork::FindMatch(int roomId, int point) {
  if (_nm) _nm->FindMatch(roomId, point);
}

void TableNetwork::ProfileInfoRequest(const std::string& uid) {
  if (_nm) _nm->ProfileInfoRequest(uid);
}

void TableNetwork::AddChip(const std::string& amount) {
  if (_nm) _nm->AddChip(amount);
}

void TableNetwork::AddLastChanceChip(const std::string& amount) {
  if (_nm) _nm->AddLastChanceChip(amount);
}
