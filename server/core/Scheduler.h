#pragma once
// Time as the game logic sees it: a clock and one-shot timers. The server runs them on Asio;
// tests run them on a fake clock that they advance by hand, so no test waits for real time.
#include <cstdint>
#include <functional>

namespace Server {

class Scheduler {
 public:
  using TimerId = std::uint64_t;
  virtual ~Scheduler() = default;
  // Seconds since some fixed start; only differences mean anything.
  virtual double Now() const = 0;
  virtual TimerId After(double seconds, std::function<void()> action) = 0;
  // Cancelling a timer that already ran or was cancelled does nothing.
  virtual void Cancel(TimerId id) = 0;
};

}  // namespace Server
