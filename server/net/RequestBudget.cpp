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

std::shared_ptr<RequestBudget> RequestBudgets::ForAccount(const std::string& userId) {
  std::lock_guard lock(_mutex);
  // Accounts whose sockets are all gone give their places back as others come.
  if (_accounts.size() >= _sweepAt) {
    std::erase_if(_accounts, [](const auto& entry) { return entry.second.expired(); });
    _sweepAt = std::max<std::size_t>(1024, 2 * _accounts.size());
  }
  auto& slot = _accounts[userId];
  auto budget = slot.lock();
  if (!budget) slot = budget = std::make_shared<RequestBudget>(_account);
  return budget;
}

}  // namespace Server
