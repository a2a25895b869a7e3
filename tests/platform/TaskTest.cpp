#include <gtest/gtest.h>

#include "platform/loop/MainLoop.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/loop/TaskHost.h"
#include "platform/loop/TaskScheduler.h"

namespace {

class TaskTest : public ::testing::Test {
 protected:
  void SetUp() override { MainLoop::Instance().Reset(); }
  void TearDown() override { MainLoop::Instance().Reset(); }
  MainLoop& loop = MainLoop::Instance();
};

Task WaitThenMark(double seconds, std::vector<double>* marks) {
  marks->push_back(Time::time());
  co_await Task::Wait(seconds);
  marks->push_back(Time::time());
}

TEST_F(TaskTest, StartRunsToFirstWaitAndWaitResumesOnVirtualClock) {
  TaskHost host;
  std::vector<double> marks;
  auto handle = host.StartTask(WaitThenMark(10.0, &marks));
  ASSERT_EQ(marks.size(), 1u);  // ran synchronously up to the wait
  EXPECT_TRUE(host.IsTaskRunning(handle));
  loop.RunFor(9.9);
  EXPECT_EQ(marks.size(), 1u);
  loop.RunFor(0.2);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_GE(marks[1] - marks[0], 10.0);
  EXPECT_FALSE(host.IsTaskRunning(handle));
}

struct Flag {
  bool* destroyed;
  ~Flag() { *destroyed = true; }
};

Task WaitForever(bool* destroyed, bool* resumed) {
  Flag flag{destroyed};
  co_await Task::Until([] { return false; });
  *resumed = true;
}

TEST_F(TaskTest, StopAndHostDestructionCancelTasks) {
  bool destroyedA = false, resumedA = false, destroyedB = false, resumedB = false;
  {
    TaskHost host;
    auto a = host.StartTask(WaitForever(&destroyedA, &resumedA));
    host.StartTask(WaitForever(&destroyedB, &resumedB));
    host.StopTask(a);
    EXPECT_TRUE(destroyedA);
    EXPECT_FALSE(destroyedB);
  }
  EXPECT_TRUE(destroyedB);  // the host took its task with it
  loop.RunFrames(3);
  EXPECT_FALSE(resumedA || resumedB);
  EXPECT_EQ(TaskScheduler::Instance().Count(), 0u);
}

Task AwaitFuture(Future<int> f, std::vector<int>* seen) {
  auto r = co_await f;
  seen->push_back(r.ok() ? r.value() : -1);
}

TEST_F(TaskTest, FutureResumesTaskAtCompletionWithValueOrError) {
  TaskHost host;
  std::vector<int> seen;
  Promise<int> ok, failed;
  host.StartTask(AwaitFuture(ok.GetFuture(), &seen));
  host.StartTask(AwaitFuture(failed.GetFuture(), &seen));
  loop.RunFrames(2);
  EXPECT_TRUE(seen.empty());
  ok.Complete(42);
  failed.Complete(Error{"socket closed"});
  EXPECT_EQ(seen, (std::vector<int>{42, -1}));
}

TEST_F(TaskTest, FutureCompletingAfterHostIsGoneTouchesNothing) {
  std::vector<int> seen;
  Promise<int> p;
  {
    TaskHost host;
    host.StartTask(AwaitFuture(p.GetFuture(), &seen));
  }
  p.Complete(1);
  EXPECT_TRUE(seen.empty());
}

Task PollWhile(int* counter, int* checks, std::vector<double>* marks) {
  co_await Task::While([counter, checks] { ++*checks; return *counter < 3; }, 0.5);
  marks->push_back(Time::time());
}

TEST_F(TaskTest, WhilePollsAtItsInterval) {
  TaskHost host;
  int counter = 0, checks = 0;
  std::vector<double> marks;
  host.StartTask(PollWhile(&counter, &checks, &marks));
  loop.RunFor(2.0);
  EXPECT_EQ(checks, 4);  // every half second, not every frame
  counter = 3;
  loop.RunFor(0.6);
  EXPECT_EQ(marks.size(), 1u);
}

Task SelfStopping(TaskHost* host, TaskHandle* self, int* steps) {
  ++*steps;
  co_await Task::NextFrame();
  ++*steps;
  host->StopTask(*self);
  co_await Task::NextFrame();
  ++*steps;  // never reached
}

TEST_F(TaskTest, TaskMayStopItself) {
  TaskHost host;
  int steps = 0;
  TaskHandle handle;
  handle = host.StartTask(SelfStopping(&host, &handle, &steps));
  loop.RunFrames(5);
  EXPECT_EQ(steps, 2);
  EXPECT_EQ(host.RunningTaskCount(), 0);
}

TEST_F(TaskTest, DispatcherRunsQueuedWorkInOrderOnTheNextFrame) {
  std::vector<int> order;
  std::thread t([&] {
    for (int i = 0; i < 100; ++i) MainThreadDispatcher::Enqueue([&order, i] { order.push_back(i); });
  });
  t.join();
  EXPECT_TRUE(order.empty());
  loop.RunFrame();
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

}  // namespace
