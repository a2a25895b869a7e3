// The match strands: what is posted to a strand runs there in order on one thread of its own,
// the strand's clock fires on that thread, and stopping the pool finishes the money lanes' work.
#include <gtest/gtest.h>

#include <boost/asio/io_context.hpp>

#include <atomic>
#include <future>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

#include "net/StrandPool.h"

namespace {

struct Pool {
  boost::asio::io_context lobby;
  std::mutex mutex;
  std::set<std::size_t> lanes;
  // Last: its threads stop before what they write to goes.
  Server::StrandPool pool{3, lobby};
  Pool() {
    pool.Start([this](std::size_t lane) {
      std::lock_guard lock(mutex);
      lanes.insert(lane);
    });
  }
  // Waits until everything posted to the strand before this call ran there.
  void Drain(std::size_t strand) {
    std::promise<void> done;
    pool.Post(strand, [&] { done.set_value(); });
    done.get_future().wait();
  }
};

}  // namespace

TEST(StrandPool, EachStrandRunsItsWorkInOrderOnAThreadOfItsOwn) {
  Pool p;
  constexpr int kItems = 500;
  std::vector<std::vector<int>> seen(3);
  std::vector<std::set<std::thread::id>> threads(3);
  for (int i = 0; i < kItems; ++i)
    for (std::size_t s = 0; s < 3; ++s)
      p.pool.Post(s, [&, s, i] {
        seen[s].push_back(i);
        threads[s].insert(std::this_thread::get_id());
      });
  for (std::size_t s = 0; s < 3; ++s) p.Drain(s);
  std::set<std::thread::id> all;
  for (std::size_t s = 0; s < 3; ++s) {
    ASSERT_EQ(seen[s].size(), static_cast<std::size_t>(kItems));
    for (int i = 0; i < kItems; ++i) EXPECT_EQ(seen[s][i], i) << "strand " << s;
    ASSERT_EQ(threads[s].size(), 1u) << "strand " << s;
    all.insert(*threads[s].begin());
  }
  EXPECT_EQ(all.size(), 3u) << "three strands, three threads";
  EXPECT_EQ(p.pool.Lanes(), 7u);
  p.pool.Stop();
  std::lock_guard lock(p.mutex);
  EXPECT_EQ(p.lanes, (std::set<std::size_t>{1, 2, 3, 4, 5, 6})) << "each thread named its database lane";
}

TEST(StrandPool, AStrandsClockFiresOnThatStrand) {
  Pool p;
  std::promise<std::thread::id> strandThread, timerThread;
  p.pool.Post(1, [&] {
    strandThread.set_value(std::this_thread::get_id());
    p.pool.Clock(1).After(0, [&] { timerThread.set_value(std::this_thread::get_id()); });
  });
  EXPECT_EQ(timerThread.get_future().get(), strandThread.get_future().get());
}

TEST(StrandPool, StoppingFinishesWhatTheMoneyLanesHold) {
  Pool p;
  std::atomic<int> settled{0};
  constexpr int kSettlements = 300;
  for (int i = 0; i < kSettlements; ++i) p.pool.PostMoney(static_cast<std::size_t>(i), [&] { ++settled; });
  p.pool.Stop();
  EXPECT_EQ(settled.load(), kSettlements);
}
