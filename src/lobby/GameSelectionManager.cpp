/*
 * Start wires the three buttons; Show stores the room that a later press of 21 or 51 passes to
 * FindMatch, so Show must run before a choice. Either choice also hides the panel.
 */
#include "lobby/GameSelectionManager.h"

#include "lobby/ILobbyNetwork.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"

void GameSelectionManager::Start() {
  if (twentyOne) twentyOne->onClick.AddListener([this] { Choose(21); });
  if (fiftyOne) fiftyOne->onClick.AddListener([this] { Choose(51); });
  if (close) close->onClick.AddListener([this] { Hide(); });
}

void GameSelectionManager::Show(int roomId) {
  _roomId = roomId;
  if (area) area->SetActive(true);
}

void GameSelectionManager::Choose(int point) {
  if (nm) nm->FindMatch(_roomId, point);
  Hide();
}

void GameSelectionManager::Hide() {
  if (area) area->SetActive(false);
}
