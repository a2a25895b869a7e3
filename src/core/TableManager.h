#pragma once
// The room catalogue (rebuilt from every login answer) and its rules: which room suits a chip
// balance, when a player is too rich for a room, and the room and target score being played.
// Static state, main loop only.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/UserModelManager.h"
#include "core/models/Table.h"

class TableManager {
 public:
  static constexpr int kDefaultMult = 20;
  static constexpr int kDefaultPoint = 51;
  // More rooms than any catalogue holds are not read.
  static constexpr std::size_t kMaxTables = 64;

  // Rebuilds the catalogue from "user_data"."tables" of the login answer: strings of the form
  // name-minimum-maximum, in catalogue order. A malformed entry keeps its place (index = room id)
  // with what could be read (missing figures read as 0).
  static void InitializeTables(const nlohmann::json& loginData);
  static void SetMult(std::int64_t mult);
  // An id outside the catalogue leaves no current room (CurrentRoom() empty).
  static void SetCurrentRoom(int id);
  static void SetCurrentPoint(int point);

  static const std::vector<Models::Table>& Tables() { return _tables; }
  // The room with this id; empty when there is none.
  static std::optional<Models::Table> GetTable(int id);
  static int CurrentRoomId() { return _currentRoomId; }
  static const std::optional<Models::Table>& CurrentRoom() { return _currentRoom; }
  static int CurrentPoint() { return _currentPoint; }
  static bool FromLobby() { return _fromLobby; }
  static void SetFromLobby(bool fromLobby) { _fromLobby = fromLobby; }
  static std::int64_t Mult() { return _mult; }
  static std::int64_t MaxTableEntrance() { return _maxTableEntrance; }
  static bool IsLastRoom(int id) { return !_tables.empty() && id == static_cast<int>(_tables.size()) - 1; }

  // The suitable room for the player's own chips; the first room when none suits; empty only
  // while the catalogue is empty. Inline, so the catalogue's readers link without the record.
  static std::optional<Models::Table> GetSuitable() {
    auto suitable = GetSuitable(UserModelManager::Chips());
    if (!suitable && !_tables.empty()) return _tables.front();
    return suitable;
  }
  // The suitable room for `chips`: the dearest room above the dearest minimum, else the cheapest
  // room with minimum < chips < minimum × MULT; empty when none.
  static std::optional<Models::Table> GetSuitable(std::int64_t chips);
  // The player is too rich for the room (never for the dearest room when richer than its
  // minimum). False for a room that does not exist.
  static bool CanNotJoinTable(int roomId, const std::string& userChips);

  // Back to the state before the first login (tests).
  static void Reset();

 private:
  static inline std::vector<Models::Table> _tables;
  static inline int _currentRoomId = -1;
  static inline std::optional<Models::Table> _currentRoom;
  static inline int _currentPoint = kDefaultPoint;
  static inline bool _fromLobby = false;
  static inline std::int64_t _mult = kDefaultMult;
  static inline std::int64_t _maxTableEntrance = 0;
};
