#pragma once
// The push-notification service: this device's subscription, the game's user id for it, and the
// notification the player opened (with its additional data, e.g. {"prize": "5000"}).
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

struct PushNotification {
  std::string notificationId;
  std::string title;
  std::string body;
  nlohmann::json additionalData;  // null when the notification carries none
};

class IPush {
 public:
  virtual ~IPush() = default;
  virtual void Initialize(const std::string& appId) = 0;
  // Runs on the main loop for each opened notification (also one that opened the app before the
  // handler was set).
  virtual void SetNotificationOpenedHandler(std::function<void(const PushNotification&)> handler) = 0;
  // The service's id of this device ("" until subscribed).
  virtual std::string SubscriptionId() const = 0;
  virtual void SetExternalUserId(const std::string& userId) = 0;
  virtual std::string ExternalUserId() const = 0;
};
