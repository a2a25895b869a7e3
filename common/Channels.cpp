/*
 * Converts the direct chat messages between structs and JSON. Write builds an object from the
 * fields, and the static Read fills a struct from a received object through the Tolerant helpers.
 * The join, leave and send requests have Write alone. Where a struct has both directions, they
 * share the key constants below, so a key changes for both at once.
 */
#include "Channels.h"

#include "WireRead.h"

namespace Wire {

using nlohmann::json;
namespace T = Tolerant;

namespace {
constexpr const char* kId = "id";
constexpr const char* kPresences = "presences";
constexpr const char* kSelf = "self";
constexpr const char* kChannelId = "channel_id";
constexpr const char* kMessageId = "message_id";
constexpr const char* kSenderId = "sender_id";
constexpr const char* kUsername = "username";
constexpr const char* kContent = "content";
constexpr const char* kCreateTime = "create_time";
}  // namespace

json Channel::Write() const {
  return {{kId, id}, {kPresences, Presence::WriteList(presences)}, {kSelf, self.Write()}};
}

Channel Channel::Read(const json& j) {
  Channel c;
  c.id = T::Text(j, kId);
  c.presences = Presence::ReadList(j, kPresences);
  // When Find gives no pointer, self stays a default-constructed Presence.
  if (const json* self = T::Find(j, kSelf)) c.self = Presence::Read(*self);
  return c;
}

json ChannelMessage::Write() const {
  return {{kChannelId, channelId}, {kMessageId, messageId}, {kSenderId, senderId},
          {kUsername, username},   {kContent, content},     {kCreateTime, createTime}};
}

ChannelMessage ChannelMessage::Read(const json& j) {
  // Fills the struct by position, so the order must match the member order in the header; swapping
  // two of the five leading texts would still compile.
  return {T::Text(j, kChannelId), T::Text(j, kMessageId), T::Text(j, kSenderId),
          T::Text(j, kUsername),  T::Text(j, kContent),   T::Int64(j, kCreateTime)};
}

json ChannelMessageAck::Write() const {
  return {{kChannelId, channelId}, {kMessageId, messageId}, {kCreateTime, createTime}};
}

ChannelMessageAck ChannelMessageAck::Read(const json& j) {
  return {T::Text(j, kChannelId), T::Text(j, kMessageId), T::Int64(j, kCreateTime)};
}

json ChannelJoinRequest::Write() const {
  return {{kTarget, target}, {kType, type}, {kPersistence, persistence}, {kHidden, hidden}};
}

json ChannelLeaveRequest::Write() const { return {{kChannelId, channelId}}; }

// kChannelId and kContent here are the struct's own constants, which hide the file-level ones of
// the same name.
json ChannelMessageSendRequest::Write() const { return {{kChannelId, channelId}, {kContent, content}}; }

}  // namespace Wire
