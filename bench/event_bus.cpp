// A post through EventBus to 1 and 8 handlers, beside Boost.Signals2 emitting to as many slots
// and a plain loop over std::functions (the limit).
#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

#include <boost/signals2.hpp>

#include "platform/bus/EventBus.h"

namespace {

struct CardSound {
  int card;
};

// Adds up the card values, so each delivery leaves a write that can be observed.
struct Listener {
  long heard = 0;
  void OnCardSound(const CardSound& e) { heard += e.card; }
};

void EventBusPost(benchmark::State& state) {
  EventBus bus;
  // Sized once and never grown, because the bus is given the address of each element.
  std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
  for (auto& l : listeners) bus.Subscribe(&l, &Listener::OnCardSound);
  CardSound event{1};
  for (auto _ : state) {
    bus.Post(event);
    // Makes the compiler treat memory as read and changed here, so the additions cannot be merged
    // across iterations.
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(listeners.front().heard);
}

void Signals2Emit(benchmark::State& state) {
  boost::signals2::signal<void(const CardSound&)> signal;
  std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
  // Captures the listener by reference and calls the same method as the bus does, so the cases
  // differ in dispatch only.
  for (auto& l : listeners) signal.connect([&l](const CardSound& e) { l.OnCardSound(e); });
  CardSound event{1};
  for (auto _ : state) {
    signal(event);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(listeners.front().heard);
}

void PlainFunctionLoop(benchmark::State& state) {
  std::vector<std::function<void(const CardSound&)>> handlers;
  std::vector<Listener> listeners(static_cast<size_t>(state.range(0)));
  for (auto& l : listeners) handlers.push_back([&l](const CardSound& e) { l.OnCardSound(e); });
  CardSound event{1};
  for (auto _ : state) {
    // Calls each handler directly, with no lookup by event type.
    for (auto& h : handlers) h(event);
    benchmark::ClobberMemory();
  }
  benchmark::DoNotOptimize(listeners.front().heard);
}

}  // namespace

// The argument is the listener count read by state.range(0); it must be at least 1, since front()
// is read after the loop.
BENCHMARK(EventBusPost)->Arg(1)->Arg(8);
BENCHMARK(Signals2Emit)->Arg(1)->Arg(8);
BENCHMARK(PlainFunctionLoop)->Arg(1)->Arg(8);

BENCHMARK_MAIN();
