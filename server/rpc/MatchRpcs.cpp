/*
 * Reads the room, point, bet and user id out of match payloads and passes them to MatchManager
 * together with the caller's id. A missing or malformed field ends the call with a bad-input error
 * before the manager is reached; whether the values make sense for a match is left to the manager.
 */
#include "rpc/MatchRpcs.h"

#include <climits>

#include "MatchRpcPayloads.h"
#include "core/JsonFields.h"
#include "match/MatchManager.h"

namespace Server {

using nlohmann::json;
using K = Wire::MatchRpcKey;

namespace {
// The range is tested before narrowing: 4294967297 is refused instead of turning into 1 in a
// 32-bit int.
std::optional<int> SmallInt(const std::optional<json>& payload, const char* key) {
  if (!payload) return std::nullopt;
  auto value = JsonFields::Integer(*payload, key);
  if (!value || *value < INT_MIN || *value > INT_MAX) return std::nullopt;
  return static_cast<int>(*value);
}
}  // namespace

Outcome<std::string> MatchRpcs::FindCommon(const std::string& userId, const std::optional<json>& payload) {
  auto room = SmallInt(payload, K::kRoom);
  auto point = SmallInt(payload, K::kPoint);
  if (!room || !point) return WireError::BadInput("\"id\" and \"point\" must be decimal numbers");
  return _matches.FindCommon(userId, *room, *point);
}

Outcome<std::string> MatchRpcs::CreateMatch(const std::string& userId, const std::optional<json>& payload) {
  auto room = SmallInt(payload, K::kRoom);
  auto point = SmallInt(payload, K::kPoint);
  // Unlike room and point, the bet is not narrowed to int.
  auto bet = payload ? JsonFields::Integer(*payload, K::kBet) : std::nullopt;
  if (!room || !point || !bet) return WireError::BadInput("\"id\", \"bet\" and \"point\" must be decimal numbers");
  return _matches.CreateTable(userId, *room, *bet, *point);
}

Outcome<std::string> MatchRpcs::ListMatch(const std::string& userId, const std::optional<json>& payload) {
  auto room = SmallInt(payload, K::kRoom);
  if (!room) return WireError::BadInput("\"id\" must be a room number");
  // ListTables hands back JSON, so it is turned into text here; the other calls pass on the
  // manager's own outcome.
  return JsonFields::Dump(_matches.ListTables(userId, *room));
}

Outcome<std::string> MatchRpcs::PlayWithFriend(const std::string& userId, const std::optional<json>& payload,
                                               bool rematch) {
  // `rematch` comes from the RPC's route, not from the payload.
  auto room = SmallInt(payload, K::kRoom);
  auto uid = payload ? JsonFields::String(*payload, K::kUid) : std::nullopt;
  if (!room || !uid) return WireError::BadInput("\"id\" must be a room number and \"uid\" a user id");
  return _matches.PlayWithFriend(userId, *room, *uid, rematch);
}

}  // namespace Server
