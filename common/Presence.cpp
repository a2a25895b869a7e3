/*
 * Turns presences and the status messages that carry them into JSON and back. StatusPresenceEvent
 * and StatusAnswer pass their lists through Presence::WriteList and ReadList, which apply the
 * single-presence Write and Read to each element, so a change to one presence's keys reaches
 * joins, leaves and presences together.
 */
#include "Presence.h"

#include "WireRead.h"

namespace Wire {

using nlohmann::json;
namespace T = Tolerant;

namespace {
constexpr const char* kUserId = "user_id";
constexpr const char* kSessionId = "session_id";
constexpr const char* kUsername = "username";
constexpr const char* kStatus = "status";
constexpr const char* kJoins = "joins";
constexpr const char* kLeaves = "leaves";
constexpr const char* kPresences = "presences";
}  // namespace

json Presence::Write() const {
  // One non-empty field is enough to write all four keys, the empty ones included.
  if (*this == Presence{}) return json::object();
  return {{kUserId, userId}, {kSessionId, sessionId}, {kUsername, username}, {kStatus, status}};
}

Presence Presence::Read(const json& j) {
  // The values are matched to the fields by position; all are texts, so a swapped pair would still
  // compile.
  return {T::Text(j, kUserId), T::Text(j, kSessionId), T::Text(j, kUsername), T::Text(j, kStatus)};
}

json Presence::WriteList(const std::vector<Presence>& presences) {
  // Made an array explicitly so that an empty list is written as [] and not as null.
  json list = json::array();
  for (const auto& p : presences) list.push_back(p.Write());
  return list;
}

std::vector<Presence> Presence::ReadList(const json& object, const char* key) {
  return T::List<Presence>(object, key, &Presence::Read);
}

json StatusPresenceEvent::Write() const { return {{kJoins, Presence::WriteList(joins)}, {kLeaves, Presence::WriteList(leaves)}}; }

StatusPresenceEvent StatusPresenceEvent::Read(const json& j) {
  return {Presence::ReadList(j, kJoins), Presence::ReadList(j, kLeaves)};
}

json StatusAnswer::Write() const { return {{kPresences, Presence::WriteList(presences)}}; }

StatusAnswer StatusAnswer::Read(const json& j) { return {Presence::ReadList(j, kPresences)}; }

json StatusUpdateRequest::Write() const { return {{kStatus, status}}; }

// ordered_json keeps the order given here, status before chip, where plain json would sort the
// keys.
nlohmann::ordered_json StatusText::Write() const { return {{kStatus, status}, {kChip, chip}}; }

StatusText StatusText::Read(const json& j) { return {T::Text(j, kStatus), T::Text(j, kChip)}; }

json StatusFollowRequest::Write() const { return {{kUserIds, userIds}}; }

}  // namespace Wire
