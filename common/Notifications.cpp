/*
 * Converts notifications and the requests about them to JSON, and reads back single notifications
 * and whole lists. A list delegates each element to Notification, and its withCursor flag records
 * whether the cursor key belongs in the message.
 */
#include "Notifications.h"

#include <algorithm>

#include "WireRead.h"

namespace Wire {

using nlohmann::json;
namespace T = Tolerant;

namespace {
constexpr const char* kId = "id";
constexpr const char* kSubject = "subject";
constexpr const char* kContent = "content";
constexpr const char* kCode = "code";
constexpr const char* kSenderId = "sender_id";
constexpr const char* kCreateTime = "create_time";
constexpr const char* kNotifications = "notifications";
constexpr const char* kCursor = "cursor";
}  // namespace

json Notification::Write() const {
  return {{kId, id},     {kSubject, subject},   {kContent, content},
          {kCode, code}, {kSenderId, senderId}, {kCreateTime, createTime}};
}

Notification Notification::Read(const json& j) {
  Notification n;
  n.id = T::Text(j, kId);
  n.subject = T::Text(j, kSubject);
  n.content = T::Text(j, kContent);
  // Clamped before the cast so that an oversized code cannot wrap into another one: 5000000000
  // becomes 2147483647.
  n.code = static_cast<int>(std::clamp<std::int64_t>(T::Int64(j, kCode), INT32_MIN, INT32_MAX));
  n.senderId = T::Text(j, kSenderId);
  n.createTime = T::Int64(j, kCreateTime);
  return n;
}

json NotificationList::Write() const {
  json list = json::array();
  for (const auto& n : notifications) list.push_back(n.Write());
  json out = {{kNotifications, list}};
  if (withCursor) out[kCursor] = cursor;
  return out;
}

NotificationList NotificationList::Read(const json& j) {
  // withCursor comes from the key's presence, not from the text, so an answer with an empty cursor
  // stays distinct from a push without one.
  return {T::List<Notification>(j, kNotifications, &Notification::Read), T::Text(j, kCursor), T::Has(j, kCursor)};
}

// The cursor is sent even when empty, unlike in NotificationList.
json NotificationsListRequest::Write() const { return {{kLimit, limit}, {kCursor, cursor}}; }

json NotificationsDeleteRequest::Write() const { return {{kIds, ids}}; }

json FriendNotificationContent::Write() const { return {{"username", username}}; }

}  // namespace Wire
