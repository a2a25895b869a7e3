#include "core/events/UserModelChangedEvent.h"

#include <nlohmann/json.hpp>

#include "core/UserModelManager.h"
#include "core/utils/JsonRead.h"

UserModelChangedEvent::UserModelChangedEvent(const nlohmann::json& data)
    : _currentChip(Utils::JsonInt64(data, "chip")),
      _totalGame(Utils::JsonInt(data, "total")),
      _lost(Utils::JsonInt(data, "lost")),
      _wins(Utils::JsonInt(data, "wins")) {
  if (UserModel* record = UserModelManager::GetUserModel()) {
    record->SetChip(_currentChip);
    record->SetWin(_wins);
    record->SetLost(_lost);
    record->SetTotalGame(_totalGame);
  }
}
