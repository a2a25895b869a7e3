#pragma once
// Presences: who is connected on which socket and with which status, as the socket's answers
// and pushes carry them; and the status stream's push ("status_presence_event"). Read by the
// tolerant rule (WireRead.h).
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

}  // namespace Wire
