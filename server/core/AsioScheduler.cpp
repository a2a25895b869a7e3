/*
 * Runs delayed actions on one executor, with a steady_timer for each, held in a map under its id
 * until it fires or is cancelled.
 */
#include "core/AsioScheduler.h"

namespace Server {

AsioScheduler::AsioScheduler(boost::asio::any_io_executor executor) : _executor(std::move(executor)) {}

double AsioScheduler::Now() const {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - _start).count();
}

Scheduler::TimerId AsioScheduler::After(double seconds, std::function<void()> action) {
  const TimerId id = _nextId++;
  auto timer = std::make_shared<boost::asio::steady_timer>(_executor);
  timer->expires_after(std::chrono::duration_cast<std::chrono::steady_clock::duration>(
      std::chrono::duration<double>(seconds < 0 ? 0 : seconds)));
  _timers.emplace(id, timer);
  timer->async_wait([this, id, timer, action = std::move(action)](const boost::system::error_code& ec) {
    // cancel() can't recall a handler already queued with success, so the map lookup below catches
    // that case: Cancel has removed the id.
    if (ec) return;
    auto it = _timers.find(id);
    if (it == _timers.end() || it->second != timer) return;
    // Erased before the action runs, so the action may cancel its own id or schedule again.
    _timers.erase(it);
    action();
  });
  return id;
}

void AsioScheduler::Cancel(TimerId id) {
  auto it = _timers.find(id);
  if (it == _timers.end()) return;
  it->second->cancel();
  _timers.erase(it);
}

void AsioScheduler::CancelAll() {
  for (auto& [id, timer] : _timers) timer->cancel();
  _timers.clear();
}

}  // namespace Server
