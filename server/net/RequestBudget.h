#pragma once
// How many requests a socket, and all the sockets of one account together, may send: a token
// bucket each, refilled at a steady rate up to a burst. A client that keeps to what a person can
// tap never meets it; a flood runs dry at once and its socket is closed before it costs the game
// thread more than one burst.
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

#include "core/Scheduler.h"

namespace Server {

class RequestBudget {
 public:
  struct Rate {
    double perSecond = 0;  // 0: no limit
    double burst = 0;
  };

  explicit RequestBudget(Rate rate) : _rate(rate), _tokens(rate.burst) {}
  // Takes one request's token at `now` (seconds); false when none is left. Safe from any thread.
  bool Take(double now);
  // Whether it has refilled to its burst by `now`, as good as a new one.
  bool Full(double now);

 private:
  std::mutex _mutex;
  Rate _rate;
  double _tokens;
  double _last = -1;
};

// The buckets of the sockets and of the accounts, shared by every network thread. An account's
// bucket outlives its sockets until it has refilled, so a client that closes and opens sockets
// again does not start on a full budget each time.
class RequestBudgets {
 public:
  RequestBudgets(const Scheduler& clock, RequestBudget::Rate socket, RequestBudget::Rate account)
      : _clock(clock), _socket(socket), _account(account) {}

  std::unique_ptr<RequestBudget> ForSocket() const { return std::make_unique<RequestBudget>(_socket); }
  std::shared_ptr<RequestBudget> ForAccount(const std::string& userId);
  double Now() const { return _clock.Now(); }

 private:
  const Scheduler& _clock;
  RequestBudget::Rate _socket;
  RequestBudget::Rate _account;
  std::mutex _mutex;
  std::unordered_map<std::string, std::shared_ptr<RequestBudget>> _accounts;
  std::size_t _sweepAt = 1024;
};

}  // namespace Server
