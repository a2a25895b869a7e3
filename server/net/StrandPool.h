#pragma once
// The threads the matches run on: one strand per core the process may use, each an io_context
// on a thread of its own with its own clock, and beside each a money lane (a thread for the
// stakes and settlements of that strand's matches). The lobby is the game io_context.
#include <boost/asio/executor_work_guard.hpp>
#include <boost/asio/io_context.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "core/AsioScheduler.h"
#include "match/MatchStrands.h"

namespace Server {

class StrandPool : public MatchStrands {
 public:
  StrandPool(std::size_t count, boost::asio::io_context& lobby);
  ~StrandPool() override;
  StrandPool(const StrandPool&) = delete;
  StrandPool& operator=(const StrandPool&) = delete;

  std::size_t Count() const override { return _strands.size(); }
  Scheduler& Clock(std::size_t strand) override { return *_strands[strand % _strands.size()]->clock; }
  void Post(std::size_t strand, std::function<void()> work) override;
  void PostMoney(std::size_t strand, std::function<void()> work) override;
  void PostLobby(std::function<void()> work) override;

  // Starts the threads; `onThread(lane)` runs first on each: lanes 1..N are the strands,
  // N+1..2N their money lanes (lane 0 is the lobby's and the network's).
  void Start(const std::function<void(std::size_t lane)>& onThread);
  // Lets the money lanes finish what they hold, then stops every thread and cancels the timers.
  void Stop();
  // The lanes a database needs for this pool (its own and the lobby's).
  std::size_t Lanes() const { return 1 + 2 * _strands.size(); }
  // A strand's own lane, not a money lane nor the lobby's: never give it a chip movement.
  bool IsStrandLane(std::size_t lane) const { return lane >= 1 && lane <= _strands.size(); }

  // Runs the context until it runs out of work or is stopped; a handler that throws is logged
  // and the context goes on with the next one.
  static void Run(boost::asio::io_context& context);

 private:
  using WorkGuard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;
  struct Lane {
    // The clock outlives the context: work dropped with the context may hold a match, whose
    // end cancels its timers on this clock.
    std::unique_ptr<AsioScheduler> clock;
    boost::asio::io_context context{1};
    std::optional<WorkGuard> work;
    std::thread thread;
  };

  boost::asio::io_context& _lobby;
  std::vector<std::unique_ptr<Lane>> _strands;
  std::vector<std::unique_ptr<Lane>> _money;
  bool _started = false;
};

}  // namespace Server
