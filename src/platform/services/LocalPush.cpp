/*
 * Holds injected notifications until a handler is set, then passes them on from the main loop.
 * Setting the handler and injecting may come in either order.
 */
#include "platform/services/LocalPush.h"

#include "platform/loop/MainThreadDispatcher.h"
#include "platform/settings/Application.h"

void LocalPush::Initialize(const std::string& appId) {
  _appId = appId;
  // Stable across runs, as a real subscription is, without storing anything of its own.
  if (_subscriptionId.empty()) _subscriptionId = "local-" + Application::DeviceUniqueIdentifier();
}

void LocalPush::SetNotificationOpenedHandler(std::function<void(const PushNotification&)> handler) {
  _handler = std::move(handler);
  DeliverPending();
}

void LocalPush::InjectOpenedNotification(PushNotification notification) {
  _pending.push_back(std::move(notification));
  DeliverPending();
}

void LocalPush::DeliverPending() {
  if (!_handler || _pending.empty()) return;
  // The queued work can outlive this object; the expired token stops it before any member is
  // touched.
  std::weak_ptr<int> alive = _alive;
  MainThreadDispatcher::Enqueue([this, alive] {
    if (alive.expired() || !_handler) return;
    // Emptied before the calls, so a notification injected by the handler waits for its own
    // delivery.
    std::vector<PushNotification> pending = std::move(_pending);
    _pending.clear();
    for (const PushNotification& notification : pending) _handler(notification);
  });
}
