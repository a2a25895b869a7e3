#pragma once
// Direct chat channels: the "channel" answer to "channel_join", the "channel_message" push and
// the "channel_message_ack" answer to "channel_message_send".
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "Presence.h"

namespace Wire {

struct Channel {
  std::string id;
  std::vector<Presence> presences;
  Presence self;
  bool operator==(const Channel&) const = default;

  nlohmann::json Write() const;
  static Channel Read(const nlohmann::json& j);
};

struct ChannelMessage {
  std::string channelId;
  std::string messageId;
  std::string senderId;
  std::string username;
  std::string content;  // JSON text
  std::int64_t createTime = 0;
  bool operator==(const ChannelMessage&) const = default;

  nlohmann::json Write() const;
  static ChannelMessage Read(const nlohmann::json& j);
};

struct ChannelMessageAck {
  std::string channelId;
  std::string messageId;
  std::int64_t createTime = 0;
  bool operator==(const ChannelMessageAck&) const = default;

  nlohmann::json Write() const;
  static ChannelMessageAck Read(const nlohmann::json& j);
};

// --- what clients send ----------------------------------------------------------------------

// "channel_join": open the direct channel with a player (type 2).
struct ChannelJoinRequest {
  static constexpr const char* kTarget = "target";
  static constexpr const char* kType = "type";
  static constexpr const char* kPersistence = "persistence";
  static constexpr const char* kHidden = "hidden";
  std::string target;
  int type = 2;
  bool persistence = true;
  bool hidden = false;
  nlohmann::json Write() const;
};

struct ChannelLeaveRequest {
  static constexpr const char* kChannelId = "channel_id";
  std::string channelId;
  nlohmann::json Write() const;
};

// "channel_message_send": content is a JSON object text.
struct ChannelMessageSendRequest {
  static constexpr const char* kChannelId = "channel_id";
  static constexpr const char* kContent = "content";
  std::string channelId;
  std::string content;
  nlohmann::json Write() const;
};

}  // namespace Wire
