/*
 * Keeps the times of accepted events per address as a sliding window. Take does the counting and,
 * at most once per window, has Forget sweep out idle addresses under the same lock.
 */
#include "web/PerAddressLimit.h"

namespace Server {

bool PerAddressLimit::Take(const std::string& address, double now) {
  if (_limit <= 0) return true;
  std::lock_guard lock(_mutex);
  if (now - _lastForget >= _window) Forget(now);
  auto& times = _events[address];
  while (!times.empty() && times.front() <= now - _window) times.pop_front();
  if (times.size() >= static_cast<std::size_t>(_limit)) return false;
  times.push_back(now);
  return true;
}

// Take calls this with _mutex held, so it must not lock again.
void PerAddressLimit::Forget(double now) {
  _lastForget = now;
  for (auto it = _events.begin(); it != _events.end();)
    it = it->second.empty() || it->second.back() <= now - _window ? _events.erase(it) : std::next(it);
}

}  // namespace Server
