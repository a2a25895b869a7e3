/*
 * Reads the room catalogue out of the login answer and applies the chip rules to it.
 * InitializeTables must run before the lookups can find a room, and a room's id is its position in
 * the list. The rules depend on the dearest room being last, since its minimum is taken as the
 * maximum entrance.
 */
#include "core/TableManager.h"

#include <charconv>
#include <string_view>

#include "LoginData.h"
#include "WireRead.h"

namespace {

std::int64_t ParseChips(std::string_view text) {
  std::int64_t value = 0;
  // On text without leading digits, or a number too large, value stays 0; "12a" reads as 12.
  std::from_chars(text.data(), text.data() + text.size(), value);
  return value;
}

// minimum × MULT, saturated: the figures come from the server.
std::int64_t TooGoodLimit(std::int64_t minEntrance, std::int64_t mult) {
  std::int64_t limit = 0;
  // The true product is negative only when the signs differ, which picks the end to saturate to.
  if (__builtin_mul_overflow(minEntrance, mult, &limit))
    return (minEntrance < 0) != (mult < 0) ? INT64_MIN : INT64_MAX;
  return limit;
}

// "A-100-5000" gives "A", 100 and 5000; "A-100" leaves the last part empty, so it reads as 0.
Models::Table ReadTable(int id, const nlohmann::json& entry) {
  std::string_view text;
  if (entry.is_string()) text = entry.get_ref<const std::string&>();
  std::string_view parts[3];
  for (auto& part : parts) {
    auto dash = text.find('-');
    part = text.substr(0, dash);
    text = dash == std::string_view::npos ? std::string_view() : text.substr(dash + 1);
  }
  return Models::Table(id, Wire::Tolerant::StripControlCharacters(parts[0]), ParseChips(parts[1]),
                       ParseChips(parts[2]));
}

}  // namespace

void TableManager::InitializeTables(const nlohmann::json& loginData) {
  _tables.clear();
  const nlohmann::json* tables = nullptr;
  if (loginData.is_object()) {
    auto userData = loginData.find(Wire::LoginData::kUserData);
    if (userData != loginData.end() && userData->is_object()) {
      auto found = userData->find(Wire::LoginData::kTables);
      if (found != userData->end() && found->is_array()) tables = &*found;
    }
  }
  if (tables) {
    for (const auto& entry : *tables) {
      if (_tables.size() == kMaxTables) break;
      _tables.push_back(ReadTable(static_cast<int>(_tables.size()), entry));
    }
  }
  _maxTableEntrance = _tables.empty() ? 0 : _tables.back().MinEntrance();
}

void TableManager::SetMult(std::int64_t mult) { _mult = mult; }

void TableManager::SetCurrentRoom(int id) {
  _currentRoomId = id;
  // Holds a copy, so rebuilding the catalogue later leaves the current room as it was.
  _currentRoom = GetTable(id);
}

void TableManager::SetCurrentPoint(int point) { _currentPoint = point; }

std::optional<Models::Table> TableManager::GetTable(int id) {
  if (id < 0 || id >= static_cast<int>(_tables.size())) return std::nullopt;
  return _tables[id];
}

std::optional<Models::Table> TableManager::GetSuitable(std::int64_t chips) {
  if (_tables.empty()) return std::nullopt;
  if (chips > _maxTableEntrance) return _tables.back();
  std::optional<Models::Table> suitable;
  // Walks from dearest to cheapest and overwrites, so the cheapest match wins. With MULT 20 and
  // minimums 100, 1000 and 5000, 1500 chips fit both 1000 and 100, and 100 is returned.
  for (auto it = _tables.rbegin(); it != _tables.rend(); ++it)
    if (it->MinEntrance() < chips && chips < TooGoodLimit(it->MinEntrance(), _mult)) suitable = *it;
  return suitable;
}

bool TableManager::CanNotJoinTable(int roomId, const std::string& userChips) {
  auto room = GetTable(roomId);
  if (!room) return false;
  std::int64_t chips = ParseChips(userChips);
  if (chips > _maxTableEntrance && IsLastRoom(roomId)) return false;
  // Exactly minimum × MULT chips may still join, although GetSuitable no longer suggests the room.
  return TooGoodLimit(room->MinEntrance(), _mult) < chips;
}

void TableManager::Reset() {
  _tables.clear();
  _currentRoomId = -1;
  _currentRoom.reset();
  _currentPoint = kDefaultPoint;
  _fromLobby = false;
  _mult = kDefaultMult;
  _maxTableEntrance = 0;
}
