#pragma once
// The socket's match messages: the "match" answer to "match_join", the "match_data" push (whose
// "data" is a payload of MatchStatePayloads.h) and the "match_presence_event" push.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Presence.h"

namespace Wire {

// The answer "match": the joined match and who is in it.
struct Match {
  std::string matchId;
  int size = 0;
  std::vector<Presence> presences;
  Presence self;
  bool operator==(const Match&) const = default;

  nlohmann::json Write() const;
  static Match Read(const nlohmann::json& j);
};

// The push "match_data": one match-state message.
struct MatchState {
  std::string matchId;
  std::int64_t opCode = 0;
  // The JSON text the sender wrote (also its bytes: the wire carries it as text).
  std::string data;
  Presence presence;  // the sender; written only when it names someone
  bool operator==(const MatchState&) const = default;

  nlohmann::json Write() const;
  static MatchState Read(const nlohmann::json& j);
};

// The push "match_presence_event".
struct MatchPresenceEvent {
  std::string matchId;
  std::vector<Presence> joins;
  std::vector<Presence> leaves;
  bool operator==(const MatchPresenceEvent&) const = default;

  nlohmann::json Write() const;
  static MatchPresenceEvent Read(const nlohmann::json& j);
};

// --- what clients send (read by the server by the strict rule, WireStrict.h) -------------------

// "match_join": sit down in a match (the answer is a Match).
struct MatchJoinRequest {
  static constexpr const char* kMatchId = "match_id";
  static constexpr const char* kMetadata = "metadata";  // an object of texts, or absent
  std::string matchId;
  std::map<std::string, std::string> metadata;
  nlohmann::json Write() const;
};

// "match_leave".
struct MatchLeaveRequest {
  static constexpr const char* kMatchId = "match_id";
  std::string matchId;
  nlohmann::json Write() const;
};

// "match_data_send": one match-state message ("data" is a client payload of MatchStatePayloads.h).
struct MatchDataSend {
  static constexpr const char* kMatchId = "match_id";
  static constexpr const char* kOpCode = "op_code";
  static constexpr const char* kData = "data";
  static constexpr const char* kPresences = "presences";
  std::string matchId;
  std::int64_t opCode = 0;
  std::string data;
  std::vector<Presence> presences;
  nlohmann::json Write() const;
};

}  // namespace Wire
