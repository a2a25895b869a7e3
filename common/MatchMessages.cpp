/*
 * Converts the socket's match messages between structs and JSON. Messages the server sends have
 * both a Write and a Read that share the same keys, while the client requests at the end have only
 * a Write. Presence converts the people named inside a message, and the fields themselves are read
 * through the Tolerant helpers.
 */
#include "MatchMessages.h"

#include <algorithm>

#include "WireRead.h"

namespace Wire {

using nlohmann::json;
namespace T = Tolerant;

namespace {
constexpr const char* kMatchId = "match_id";
constexpr const char* kSize = "size";
constexpr const char* kPresences = "presences";
constexpr const char* kSelf = "self";
constexpr const char* kOpCode = "op_code";
constexpr const char* kData = "data";
constexpr const char* kPresence = "presence";
constexpr const char* kJoins = "joins";
constexpr const char* kLeaves = "leaves";
}  // namespace

json Match::Write() const {
  return {{kMatchId, matchId}, {kSize, size}, {kPresences, Presence::WriteList(presences)}, {kSelf, self.Write()}};
}

Match Match::Read(const json& j) {
  Match m;
  m.matchId = T::Text(j, kMatchId);
  // Read as 64 bits and clamped before the narrowing cast, so -5 becomes 0 and 5000000000 becomes
  // 1048576.
  m.size = static_cast<int>(std::clamp<std::int64_t>(T::Int64(j, kSize), 0, 1 << 20));
  m.presences = Presence::ReadList(j, kPresences);
  if (const json* self = T::Find(j, kSelf)) m.self = Presence::Read(*self);
  return m;
}

json MatchState::Write() const {
  json state = {{kMatchId, matchId}, {kOpCode, opCode}, {kData, data}};
  // A sender equal to a default Presence leaves the key out, and Read then keeps the default, so
  // the value survives the round trip.
  if (!(presence == Presence{})) state[kPresence] = presence.Write();
  return state;
}

MatchState MatchState::Read(const json& j) {
  MatchState m;
  m.matchId = T::Text(j, kMatchId);
  m.opCode = T::Int64(j, kOpCode);
  // The is_string test keeps get from throwing; an object or number here leaves data empty.
  if (const json* data = T::Find(j, kData); data && data->is_string()) m.data = data->get<std::string>();
  if (const json* p = T::Find(j, kPresence)) m.presence = Presence::Read(*p);
  return m;
}

json MatchPresenceEvent::Write() const {
  return {{kMatchId, matchId}, {kJoins, Presence::WriteList(joins)}, {kLeaves, Presence::WriteList(leaves)}};
}

MatchPresenceEvent MatchPresenceEvent::Read(const json& j) {
  // Filled by position, and joins and leaves have the same type, so swapping them would still
  // compile.
  return {T::Text(j, kMatchId), Presence::ReadList(j, kJoins), Presence::ReadList(j, kLeaves)};
}

json MatchJoinRequest::Write() const {
  json body{{kMatchId, matchId}};
  if (!metadata.empty()) body[kMetadata] = metadata;
  return body;
}

json MatchLeaveRequest::Write() const { return {{kMatchId, matchId}}; }

json MatchDataSend::Write() const {
  return {{kMatchId, matchId}, {kOpCode, opCode}, {kData, data}, {kPresences, Presence::WriteList(presences)}};
}

}  // namespace Wire
