#pragma once
// Timers on the game thread: every action runs there, like the rest of the game logic.
#include <boost/asio/any_io_executor.hpp>
#include <boost/asio/steady_timer.hpp>
#include <memory>
#include <unordered_map>

#include "core/Scheduler.h"

namespace Server {

class AsioScheduler : public Scheduler {
 public:
  explicit AsioScheduler(boost::asio::any_io_executor executor);
  double Now() const override;
  TimerId After(double seconds, std::function<void()> action) override;
  void Cancel(TimerId id) override;
  // Cancels every timer; called on the strand at shutdown.
  void CancelAll();

 private:
  boost::asio::any_io_executor _executor;
  std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
  TimerId _nextId = 1;
  std::unordered_map<TimerId, std::shared_ptr<boost::asio::steady_timer>> _timers;
};

}  // namespace Server
