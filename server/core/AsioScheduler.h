#pragma once
// Timers on the game strand: every action runs on that strand, like the rest of the game logic.
#include <boost/asio/steady_timer.hpp>
#include <boost/asio/strand.hpp>
#include <boost/asio/io_context.hpp>
#include <memory>
#include <unordered_map>

#include "core/Scheduler.h"

namespace Server {

class AsioScheduler : public Scheduler {
 public:
  using Strand = boost::asio::strand<boost::asio::io_context::executor_type>;
  explicit AsioScheduler(Strand strand);
  double Now() const override;
  TimerId After(double seconds, std::function<void()> action) override;
  void Cancel(TimerId id) override;
  // Cancels every timer; called on the strand at shutdown.
  void CancelAll();

 private:
  Strand _strand;
  std::chrono::steady_clock::time_point _start = std::chrono::steady_clock::now();
  TimerId _nextId = 1;
  std::unordered_map<TimerId, std::shared_ptr<boost::asio::steady_timer>> _timers;
};

}  // namespace Server
