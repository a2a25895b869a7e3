/*
 * Turns the message into an event and, as a side effect of construction, updates the shared player
 * record.
 */
#include "core/events/UserModelChangedEvent.h"

#include <nlohmann/json.hpp>

#include "core/UserModelManager.h"
#include "MatchStatePayloads.h"

UserModelChangedEvent::UserModelChangedEvent(const nlohmann::json& data)
    : UserModelChangedEvent(Wire::RecordChanged::Read(data)) {}

UserModelChangedEvent::UserModelChangedEvent(const Wire::RecordChanged& data)
    : _currentChip(data.chip), _totalGame(data.total), _lost(data.lost), _wins(data.wins) {
  // Without a record the event still carries the four values.
  if (UserModel* record = UserModelManager::GetUserModel()) {
    record->SetChip(_currentChip);
    record->SetWin(_wins);
    record->SetLost(_lost);
    record->SetTotalGame(_totalGame);
  }
}
