/*
 * Polls the server for open tables while the screen is shown and spreads each answer over the
 * slots. Show starts RefreshRoutine, which asks at once and then after each pause, and Hide ends
 * it; the answer arrives separately through SetLobbyTableList.
 */
#include "lobby/TableAreaManager.h"

#include "lobby/ILobbyNetwork.h"
#include "lobby/LobbyTableView.h"
#include "core/TableManager.h"
#include "net/OpenTableList.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"

void TableAreaManager::Start() {
  if (playNow) playNow->onClick.AddListener([this] { PlayNow(); });
}

void TableAreaManager::Show() {
  // Showing an already open screen would otherwise leave two routines polling.
  StopTask(_refreshTask);
  _checkUpdatedTables = true;
  if (area) area->SetActive(true);
  _refreshTask = StartTask(RefreshRoutine());
}

void TableAreaManager::Hide() {
  _checkUpdatedTables = false;
  StopTask(_refreshTask);
  if (area) area->SetActive(false);
}

bool TableAreaManager::IsActive() const { return area && area->activeSelf(); }

Task TableAreaManager::RefreshRoutine() {
  while (_checkUpdatedTables) {
    if (nm) nm->ListMatches(TableManager::CurrentRoomId());
    co_await Task::Wait(kRefreshSeconds);
  }
}

void TableAreaManager::SetLobbyTableList(const std::string& tableListJson) {
  auto tables = OpenTableList::Read(tableListJson, kSlotCount);
  for (int i = 0; i < kSlotCount && i < static_cast<int>(_tableView.size()); ++i) {
    LobbyTableView* slot = _tableView[i];
    if (!slot) continue;
    // With three tables, slots 0 to 2 show them and the rest become empty tables. An empty slot
    // passes its own number, so slot 3 suggests the minimum stake plus three steps.
    if (i < static_cast<int>(tables.size())) slot->Initialize(tables[i]);
    else slot->Initialize(i);
  }
}

void TableAreaManager::PlayNow() {
  if (nm) nm->FindMatch(TableManager::CurrentRoomId(), TableManager::CurrentPoint());
}
