/*
 * Writes the two push requests with their keys in a fixed order and reads them strictly: a
 * required text that cannot be read gives nullopt for the whole payload, never a half-filled one.
 */
#include "PushRpcPayloads.h"

#include "WireStrict.h"

namespace Wire {

nlohmann::ordered_json ReminderPushPayload::Write() const { return {{kFriendId, friendId}, {kOsPlayerId, osPlayerId}}; }

std::optional<ReminderPushPayload> ReminderPushPayload::Read(const nlohmann::json& j) {
  auto friendId = Strict::String(j, kFriendId);
  if (!friendId) return std::nullopt;
  // The push id is optional: the server uses the one it stored.
  if (Strict::Given(j, kOsPlayerId) && !Strict::String(j, kOsPlayerId)) return std::nullopt;
  // A given push id is known to be a text here, so the empty default stands for one that was not
  // given.
  return ReminderPushPayload{*friendId, Strict::String(j, kOsPlayerId).value_or("")};
}

nlohmann::ordered_json AdminMessagePayload::Write() const {
  return {{kTitle, title}, {kContent, content}, {kOsPlayerId, osPlayerId}};
}

std::optional<AdminMessagePayload> AdminMessagePayload::Read(const nlohmann::json& j) {
  auto title = Strict::String(j, kTitle);
  auto content = Strict::String(j, kContent);
  auto target = Strict::String(j, kOsPlayerId);
  // Tests that all three were read, not that they hold any characters.
  if (!title || !content || !target) return std::nullopt;
  return AdminMessagePayload{*title, *content, *target};
}

}  // namespace Wire
