#pragma once
// The push RPCs a client asks the server to send: the reminder to a friend who has been away
// ("send_pn_to_friends") and the administrators' message to one player ("send_admin_message").
// The answer of both is the empty object; the client does not read it.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Wire {

// "send_pn_to_friends": the friend to remind and the push id the client saw in its metadata.
// The server sends only to the caller's own friends and to the push id it has stored itself.
struct ReminderPushPayload {
  static constexpr const char* kFriendId = "friendId";
  static constexpr const char* kOsPlayerId = "os_player_id";
  std::string friendId;
  std::string osPlayerId;
  bool operator==(const ReminderPushPayload&) const = default;
  nlohmann::ordered_json Write() const;
  // Strict: nothing when a value is not a text.
  static std::optional<ReminderPushPayload> Read(const nlohmann::json& j);
};

// "send_admin_message": a title and a text for the player named by `osPlayerId` (that player's
// push id, or the user id).
struct AdminMessagePayload {
  static constexpr const char* kTitle = "title";
  static constexpr const char* kContent = "content";
  static constexpr const char* kOsPlayerId = "os_player_id";
  std::string title;
  std::string content;
  std::string osPlayerId;
  bool operator==(const AdminMessagePayload&) const = default;
  nlohmann::ordered_json Write() const;
  static std::optional<AdminMessagePayload> Read(const nlohmann::json& j);
};

}  // namespace Wire
