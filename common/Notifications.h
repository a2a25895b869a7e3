#pragma once
// Notifications: one stored message for a player; the "notifications" answer to
// "notifications_list" and the "notifications" push both carry a NotificationList.
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Wire {

struct Notification {
  std::string id;
  std::string subject;
  std::string content;  // JSON text
  int code = 0;         // Protocol::kNotification*
  std::string senderId;
  std::int64_t createTime = 0;
  bool operator==(const Notification&) const = default;

  nlohmann::json Write() const;
  static Notification Read(const nlohmann::json& j);
};

struct NotificationList {
  std::vector<Notification> notifications;
  std::string cursor;  // written only when `withCursor` (a push has none)
  bool withCursor = true;
  bool operator==(const NotificationList&) const = default;

  nlohmann::json Write() const;
  static NotificationList Read(const nlohmann::json& j);
};

// --- what clients send ----------------------------------------------------------------------

struct NotificationsListRequest {
  static constexpr const char* kLimit = "limit";
  static constexpr const char* kCursor = "cursor";
  int limit = 100;
  std::string cursor;
  nlohmann::json Write() const;
};

struct NotificationsDeleteRequest {
  static constexpr const char* kIds = "ids";
  std::vector<std::string> ids;
  nlohmann::json Write() const;
};

// The content text of a friend notification.
struct FriendNotificationContent {
  std::string username;
  nlohmann::json Write() const;
};

}  // namespace Wire
