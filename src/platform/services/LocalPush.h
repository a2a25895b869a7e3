#pragma once
// Push without a push service: a stable subscription id for this device, the external user id,
// and opened notifications injected by the app (e.g. --open-notification) or by tests.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/IPush.h"

class LocalPush : public IPush {
 public:
  void Initialize(const std::string& appId) override;
  void SetNotificationOpenedHandler(std::function<void(const PushNotification&)> handler) override;
  std::string SubscriptionId() const override { return _subscriptionId; }
  void SetExternalUserId(const std::string& userId) override { _externalUserId = userId; }
  std::string ExternalUserId() const override { return _externalUserId; }

  // As if the player opened this notification: delivered on the main loop once a handler is set.
  void InjectOpenedNotification(PushNotification notification);
  const std::string& AppId() const { return _appId; }

 private:
  void DeliverPending();

  std::shared_ptr<int> _alive = std::make_shared<int>(0);
  std::string _appId;
  std::string _subscriptionId;
  std::string _externalUserId;
  std::function<void(const PushNotification&)> _handler;
  std::vector<PushNotification> _pending;
};
