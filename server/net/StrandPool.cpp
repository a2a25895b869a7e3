/*
 * Builds pairs of single-threaded contexts, a strand and its money lane, and queues work to them
 * by index. Work posted before Start waits in its context until the thread runs it. Work on one
 * lane runs one piece at a time, so what stays on a lane needs no lock against the rest of it.
 */
#include "net/StrandPool.h"

#include <boost/asio/post.hpp>

#include <iostream>

namespace Server {

namespace net = boost::asio;

StrandPool::StrandPool(std::size_t count, net::io_context& lobby) : _lobby(lobby) {
  // The index is taken modulo the count, which must therefore not be 0.
  if (count == 0) count = 1;
  for (std::size_t i = 0; i < count; ++i) {
    auto strand = std::make_unique<Lane>();
    strand->clock = std::make_unique<AsioScheduler>(strand->context.get_executor());
    // Without the guard, run would return, and the thread end, as soon as the queue was empty.
    strand->work.emplace(net::make_work_guard(strand->context));
    _strands.push_back(std::move(strand));
    auto money = std::make_unique<Lane>();
    money->work.emplace(net::make_work_guard(money->context));
    _money.push_back(std::move(money));
  }
}

StrandPool::~StrandPool() { Stop(); }

void StrandPool::Post(std::size_t strand, std::function<void()> work) {
  // Indexes wrap: with 4 strands, 6 goes to strand 2, and PostMoney picks the matching lane.
  net::post(_strands[strand % _strands.size()]->context, std::move(work));
}

void StrandPool::PostMoney(std::size_t strand, std::function<void()> work) {
  net::post(_money[strand % _money.size()]->context, std::move(work));
}

void StrandPool::PostLobby(std::function<void()> work) { net::post(_lobby, std::move(work)); }

void StrandPool::Run(net::io_context& context) {
  for (;;) {
    try {
      // An exception leaves the context unstopped, so run can be called again without a restart.
      context.run();
      return;
    } catch (const std::exception& e) {
      // One failed handler must not take its thread (a strand, or the server's) down.
      std::cerr << "handler failed: " << e.what() << std::endl;
    }
  }
}

void StrandPool::Start(const std::function<void(std::size_t lane)>& onThread) {
  if (_started) return;
  _started = true;
  const std::size_t n = _strands.size();
  for (std::size_t i = 0; i < n; ++i) {
    Lane& strand = *_strands[i];
    strand.thread = std::thread([&strand, onThread, lane = 1 + i] {
      if (onThread) onThread(lane);
      Run(strand.context);
    });
    Lane& money = *_money[i];
    // With 4 strands, the strands get lanes 1 to 4 and their money lanes 5 to 8.
    money.thread = std::thread([&money, onThread, lane = 1 + n + i] {
      if (onThread) onThread(lane);
      Run(money.context);
    });
  }
}

// Must not be called from one of the pool's own threads, which would have to join itself.
void StrandPool::Stop() {
  if (!_started) return;
  _started = false;
  // The money lanes run out of work by themselves: what they hold is finished, not dropped.
  for (auto& money : _money) money->work.reset();
  for (auto& money : _money)
    if (money->thread.joinable()) money->thread.join();
  for (auto& strand : _strands) {
    strand->work.reset();
    // Unlike the money lanes, a strand ends after its current handler and leaves the rest of its
    // queue unrun.
    strand->context.stop();
  }
  for (auto& strand : _strands)
    if (strand->thread.joinable()) strand->thread.join();
  // With the threads gone the clocks are the caller's.
  for (auto& strand : _strands) strand->clock->CancelAll();
}

}  // namespace Server
