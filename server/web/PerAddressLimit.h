#pragma once
// At most `limit` events per peer address in any window of `windowSeconds`, safe from any thread
// (account creation uses it). A limit of 0 allows everything. Memory stays bounded: each address
// keeps at most `limit` times, and addresses quiet for a whole window are forgotten.
#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace Server {

class PerAddressLimit {
 public:
  PerAddressLimit(int limit, double windowSeconds) : _limit(limit), _window(windowSeconds) {}
  // Counts one event at `now` (seconds) and returns true, or returns false when the address is at
  // its limit (a refused event is not counted).
  bool Take(const std::string& address, double now);

 private:
  void Forget(double now);

  const int _limit;
  const double _window;
  std::mutex _mutex;
  std::unordered_map<std::string, std::deque<double>> _events;  // oldest first
  double _lastForget = 0;
};

}  // namespace Server
