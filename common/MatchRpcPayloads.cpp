/*
 * Builds the JSON payloads of the match RPCs and reads the list of open tables. Payloads built as
 * ordered_json keep their listed key order and carry numbers as decimal text. In the table list
 * each label is JSON text inside the JSON, so it is dumped when written and parsed a second time
 * when read.
 */
#include "MatchRpcPayloads.h"

#include "WireRead.h"
#include "WireStrict.h"

namespace Wire {

using nlohmann::json;
namespace T = Tolerant;
using K = MatchRpcKey;

namespace {
constexpr const char* kMatches = "matches";
constexpr const char* kMatchId = "match_id";
constexpr const char* kLabel = "label";
constexpr const char* kChip = "chip";
constexpr const char* kName = "name";
constexpr const char* kPp = "pp";
}  // namespace

nlohmann::ordered_json FindCommonPayload::Write() const {
  return {{K::kRoom, std::to_string(room)}, {K::kPoint, std::to_string(point)}};
}

nlohmann::ordered_json CreateMatchPayload::Write() const {
  // Plain json would sort the keys to bet, id, point; ordered_json keeps id, bet, point.
  return {{K::kRoom, std::to_string(room)}, {K::kBet, std::to_string(bet)}, {K::kPoint, std::to_string(point)}};
}

json ListMatchPayload::Write() const { return {{K::kRoom, room}}; }

nlohmann::ordered_json PlayWithFriendPayload::Write() const { return {{K::kRoom, std::to_string(room)}, {K::kUid, uid}}; }

json OpenTables::Write() const {
  json list = json::array();
  for (const auto& t : matches) {
    json label = {{K::kBet, t.bet}, {kChip, t.chip}, {kName, t.name}, {kPp, t.pp}, {K::kPoint, t.point}};
    list.push_back({{kMatchId, t.matchId}, {kLabel, Strict::Dump(label)}});
  }
  return {{kMatches, list}};
}

OpenTables OpenTables::Read(const json& j, std::size_t maxTables) {
  OpenTables tables;
  const json* list = T::Find(j, kMatches);
  if (!list || !list->is_array()) return tables;
  for (const auto& match : *list) {
    // Tested before the element is read, so a cap of 0 gives an empty list and surplus labels are
    // not parsed.
    if (tables.matches.size() >= maxTables) break;
    tables.matches.push_back(ReadOne(match));
  }
  return tables;
}

OpenTable OpenTables::ReadOne(const json& match) {
  OpenTable t;
  t.matchId = T::Text(match, kMatchId);
  auto label = T::ParseObject(T::Text(match, kLabel));
  // The table stays in the list with its match id and default values; only labelRead tells it from
  // a real table with stake 0.
  if (!label) {
    t.labelRead = false;
    return t;
  }
  t.bet = T::Int64(*label, K::kBet);
  t.chip = T::Int64(*label, kChip);
  t.name = T::Name(*label, kName);
  t.pp = T::Text(*label, kPp);
  t.point = T::Int(*label, K::kPoint);
  return t;
}

// Bet 500 in room 2 gives "bet" "500" and "table_id" "2", in the map type that
// MatchJoinRequest::metadata takes.
std::map<std::string, std::string> JoinMetadata::Write(std::int64_t bet, int room) {
  return {{kBet, std::to_string(bet)}, {kTableId, std::to_string(room)}};
}

}  // namespace Wire
