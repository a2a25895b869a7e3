#include "net/RequestBudget.h"

#include <algorithm>

namespace Server {

bool RequestBudget::Take(double now) {
  if (_rate.perSecond <= 0) return true;
  std::lock_guard lock(_mutex);
  if (_last >= 0) _tokens = std::min(_rate.burst, _tokens + (now - _last) * _rate.perSecond);
  _last = now;
  if (_tokens < 1) return false;
  _tokens -= 1;
  return true;
}

bool RequestBudget::Full(double now) {
  if (_rate.perSecond <= 0) return true;
  std::lock_guard lock(_mutex);
  return _last < 0 || _tokens + (now - _last) * _rate.perSecond >= _rate.burst;
}

std::shared_ptr<RequestBudget> RequestBudgets::ForAccount(const std::string& userId) {
  std::lock_guard lock(_mutex);
  // Accounts whose sockets are all gone give their places back as others come.
  if (_accounts.size() >= _sweepAt) {
    // Buckets no socket holds that have refilled are as good as none.
    const double now = _clock.Now();
    std::erase_if(_accounts, [now](const auto& entry) { return entry.second.use_count() == 1 && entry.second->Full(now); });
    _sweepAt = std::max<std::size_t>(1024, 2 * _accounts.size());
  }
  auto& budget = _accounts[userId];
  if (!budget) budget = std::make_shared<RequestBudget>(_account);
  return budget;
}

}  // namespace Server
