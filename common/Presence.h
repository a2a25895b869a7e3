#pragma once
// Presences: who is connected on which socket and with which status, as the socket's answers
// and pushes carry them; and the status stream's push ("status_presence_event"). Read by the
// tolerant rule (WireRead.h).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Wire {

struct Presence {
  std::string userId;
  std::string sessionId;
  std::string username;
  std::string status;  // JSON text the player set ({"status", "chip"}), or empty
  bool operator==(const Presence&) const = default;

  // A presence naming nobody (every field empty) is written as {}.
  nlohmann::json Write() const;
  static Presence Read(const nlohmann::json& j);
  static nlohmann::json WriteList(const std::vector<Presence>& presences);
  static std::vector<Presence> ReadList(const nlohmann::json& object, const char* key);
};

// The push "status_presence_event": followed players who came online or went away.
struct StatusPresenceEvent {
  std::vector<Presence> joins;
  std::vector<Presence> leaves;
  bool operator==(const StatusPresenceEvent&) const = default;

  nlohmann::json Write() const;
  static StatusPresenceEvent Read(const nlohmann::json& j);
};

// The answer "status" to "status_follow": the presences of the followed players online now.
struct StatusAnswer {
  std::vector<Presence> presences;
  bool operator==(const StatusAnswer&) const = default;

  nlohmann::json Write() const;
  static StatusAnswer Read(const nlohmann::json& j);
};

// "status_update": the player's status text (JSON text: StatusText), seen by followers.
struct StatusUpdateRequest {
  static constexpr const char* kStatus = "status";
  std::string status;
  nlohmann::json Write() const;
};

// The status text a client sets: what it is doing and its chips.
struct StatusText {
  static constexpr const char* kChip = "chip";
  std::string status;
  std::string chip;  // the balance as decimal text
  nlohmann::ordered_json Write() const;
  static StatusText Read(const nlohmann::json& j);
};

// "status_follow": follow these players' presences (the answer is a StatusAnswer).
struct StatusFollowRequest {
  static constexpr const char* kUserIds = "user_ids";
  std::vector<std::string> userIds;
  nlohmann::json Write() const;
};

}  // namespace Wire
