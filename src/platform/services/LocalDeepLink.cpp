/*
 * Queues activated links until a handler exists, then delivers them in order from the main loop.
 * The start link is not queued.
 */
#include "platform/services/LocalDeepLink.h"

#include "platform/loop/MainThreadDispatcher.h"

void LocalDeepLink::SetActivatedHandler(std::function<void(const std::string& url)> handler) {
  _handler = std::move(handler);
  DeliverPending();
}

void LocalDeepLink::Activate(const std::string& url) {
  _absoluteUrl = url;
  _pending.push_back(url);
  DeliverPending();
}

void LocalDeepLink::DeliverPending() {
  if (!_handler || _pending.empty()) return;
  std::weak_ptr<int> alive = _alive;
  MainThreadDispatcher::Enqueue([this, alive] {
    if (alive.expired() || !_handler) return;
    // Taken out first, so a link activated by the handler joins a fresh queue, not the one being
    // looped over.
    std::vector<std::string> pending = std::move(_pending);
    _pending.clear();
    for (const std::string& url : pending) _handler(url);
  });
}
