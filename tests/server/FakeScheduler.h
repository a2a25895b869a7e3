#pragma once
// A clock that moves only when a test says so; due timers run in time order.
#include <map>
#include <utility>

#include "core/Scheduler.h"

class FakeScheduler : public Server::Scheduler {
 public:
  double Now() const override { return _now; }
  TimerId After(double seconds, std::function<void()> action) override {
    const TimerId id = _nextId++;
    _timers.emplace(std::make_pair(_now + (seconds < 0 ? 0 : seconds), id), std::move(action));
    return id;
  }
  void Cancel(TimerId id) override {
    for (auto it = _timers.begin(); it != _timers.end(); ++it)
      if (it->first.second == id) {
        _timers.erase(it);
        return;
      }
  }
  // Runs every timer due within `seconds`, including those the timers themselves add.
  void Advance(double seconds) {
    const double end = _now + seconds;
    while (!_timers.empty() && _timers.begin()->first.first <= end) {
      auto it = _timers.begin();
      _now = it->first.first;
      auto action = std::move(it->second);
      _timers.erase(it);
      action();
    }
    _now = end;
  }
  std::size_t Pending() const { return _timers.size(); }

 private:
  double _now = 0;
  TimerId _nextId = 1;
  std::map<std::pair<double, TimerId>, std::function<void()>> _timers;
};
