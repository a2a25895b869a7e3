/*
 * Tests coroutine tasks, their TaskHost owners, the scheduler behind them and the queue that
 * brings work to the main thread. A task runs at once up to its first wait, and MainLoop frames or
 * a completed Future resume it later. Stopping a task or destroying its host destroys its
 * coroutine, so its locals are released and it is not resumed again. RunFor moves a simulated
 * clock, which makes waits of many seconds quick and repeatable. The large tests compare the
 * counts of hosts and scheduler while tasks start, stop and finish in bulk.
 */
#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <thread>

#include "platform/loop/MainLoop.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/loop/TaskHost.h"
#include "platform/loop/TaskScheduler.h"

namespace {

class TaskTest : public ::testing::Test {
 protected:
  // Loop, clock and scheduler outlive a single test, so each test starts and ends with a reset.
  void SetUp() override { MainLoop::Instance().Reset(); }
  void TearDown() override { MainLoop::Instance().Reset(); }
  MainLoop& loop = MainLoop::Instance();
};

// Notes the game time before and after the wait. The vector is reached through a pointer and must
// outlive the task.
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
  // 10.1 seconds in total: the wait may end a frame late but, as checked below, not early.
  loop.RunFor(0.2);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_GE(marks[1] - marks[0], 10.0);
  EXPECT_FALSE(host.IsTaskRunning(handle));
}

// Lives inside a coroutine, so its destructor shows when the coroutine's frame is destroyed.
struct Flag {
  bool* destroyed;
  ~Flag() { *destroyed = true; }
};

Task WaitForever(bool* destroyed, bool* resumed) {
  Flag flag{destroyed};
  // The condition is never true, so the task can end only by being cancelled.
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
    // No frame has run since StopTask: the coroutine is destroyed within that call.
    EXPECT_TRUE(destroyedA);
    EXPECT_FALSE(destroyedB);
  }
  EXPECT_TRUE(destroyedB);  // the host took its task with it
  loop.RunFrames(3);
  EXPECT_FALSE(resumedA || resumedB);
  EXPECT_EQ(TaskScheduler::Instance().Count(), 0u);
}

// Records the value, or -1 if the future ended in an error.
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
  // No frame runs between completing and checking, so the waiting task resumes inside Complete
  // itself.
  EXPECT_EQ(seen, (std::vector<int>{42, -1}));
}

// The promise outlives the waiting task. Completing it must not resume the destroyed coroutine,
// which would write to the vector.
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
  // Waits as long as the condition holds and counts how often it is evaluated.
  co_await Task::While([counter, checks] { ++*checks; return *counter < 3; }, 0.5);
  marks->push_back(Time::time());
}

TEST_F(TaskTest, WhilePollsAtItsInterval) {
  TaskHost host;
  int counter = 0, checks = 0;
  std::vector<double> marks;
  host.StartTask(PollWhile(&counter, &checks, &marks));
  loop.RunFor(2.0);
  // With a test in each frame, 2 seconds would give around 120 checks instead of 4.
  EXPECT_EQ(checks, 4);  // every half second, not every frame
  counter = 3;
  // Slightly longer than the interval, so at least one check sees the new value.
  loop.RunFor(0.6);
  EXPECT_EQ(marks.size(), 1u);
}

Task SelfStopping(TaskHost* host, TaskHandle* self, int* steps) {
  ++*steps;
  // This wait comes before the handle is used for a reason: the first part runs inside StartTask,
  // when the caller has not yet stored the returned handle in *self.
  co_await Task::NextFrame();
  ++*steps;
  // The task is still executing here, so the stop can't simply end it on the spot. It carries on
  // to its next wait and is not resumed from there, which leaves the step count at 2.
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
  // Queuing alone runs nothing, not even after the thread has ended. The work waits for a frame of
  // the main loop.
  EXPECT_TRUE(order.empty());
  loop.RunFrame();
  ASSERT_EQ(order.size(), 100u);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
}

TEST_F(TaskTest, DispatcherTakesAtMostItsBoundAFrameAndTheRestInOrderLater) {
  const int total = static_cast<int>(MainThreadDispatcher::kMaxPerFrame) * 3 + 100;
  std::vector<int> order;
  for (int i = 0; i < total; ++i) MainThreadDispatcher::Enqueue([&order, i] { order.push_back(i); });
  // Work queued by work waits behind everything queued before it.
  MainThreadDispatcher::Enqueue([&order] { MainThreadDispatcher::Enqueue([&order] { order.push_back(-1); }); });
  std::vector<size_t> perFrame;
  for (int frame = 0; frame < 6; ++frame) {
    size_t before = order.size();
    loop.RunFrame();
    perFrame.push_back(order.size() - before);
  }
  const size_t bound = MainThreadDispatcher::kMaxPerFrame;
  // The fourth frame runs the last 100 numbers and the item that queues -1, which adds no number
  // itself. What it queued runs in the fifth frame, and the sixth finds nothing left.
  EXPECT_EQ(perFrame, (std::vector<size_t>{bound, bound, bound, 100, 1, 0}));
  ASSERT_EQ(order.size(), static_cast<size_t>(total) + 1);
  for (int i = 0; i < total; ++i) ASSERT_EQ(order[i], i);
  EXPECT_EQ(order.back(), -1);
  EXPECT_FALSE(MainThreadDispatcher::HasPending());
}

// Four threads queue 5000 numbers each while the main loop is already draining them. Order between
// threads is open, but each thread's own numbers must arrive in sequence. The vectors need no lock
// because the queued work runs on the main thread, where they are also read.
TEST_F(TaskTest, DispatcherKeepsEachThreadsOrderAcrossFrames) {
  constexpr int kThreads = 4, kEach = 5000;
  std::array<std::vector<int>, kThreads> seen;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&seen, t] {
      for (int i = 0; i < kEach; ++i) MainThreadDispatcher::Enqueue([&seen, t, i] { seen[t].push_back(i); });
    });
  int frames = 0;
  auto ran = [&] {
    size_t n = 0;
    for (auto& s : seen) n += s.size();
    return n;
  };
  // The frame limit keeps a lost item from hanging the test.
  while (ran() < static_cast<size_t>(kThreads * kEach) && frames < 1000) {
    size_t before = ran();
    loop.RunFrame();
    EXPECT_LE(ran() - before, MainThreadDispatcher::kMaxPerFrame);
    ++frames;
  }
  for (auto& t : threads) t.join();
  // Enough frames to drain the full 20000 items even if none had run before. The division rounds
  // down, and the extra frame takes the remainder.
  loop.RunFrames(kThreads * kEach / static_cast<int>(MainThreadDispatcher::kMaxPerFrame) + 1);
  for (int t = 0; t < kThreads; ++t) {
    ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach));
    for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i);
  }
}

TEST_F(TaskTest, QuitIsAnsweredAfterOneFrameOfABurst) {
  // A burst far larger than one frame's share: the loop's quit check comes after one share.
  int ran = 0;
  for (int i = 0; i < 100000; ++i) MainThreadDispatcher::Enqueue([&ran] { ++ran; });
  // Asks to quit in the Update phase of the first frame, after that frame has taken its share of
  // the queue. The value 3 comes back as the result of RunRealtime.
  int id = loop.AddPhaseHandler(MainLoop::Phase::Update, [this](float) { loop.Quit(3); });
  EXPECT_EQ(loop.RunRealtime(1.0), 3);
  loop.RemovePhaseHandler(id);
  EXPECT_EQ(ran, static_cast<int>(MainThreadDispatcher::kMaxPerFrame));
  EXPECT_TRUE(MainThreadDispatcher::HasPending());
}

Task WaitFramesThenCount(int frames, int index, std::vector<int>* finished) {
  for (int i = 0; i < frames; ++i) co_await Task::NextFrame();
  finished->push_back(index);
}

TEST_F(TaskTest, ManyTasksStartStopAndFinishWithTheRightCounts) {
  constexpr int kTasks = 30000, kHosts = 3;
  std::vector<int> finished;
  std::vector<std::unique_ptr<TaskHost>> hosts;
  for (int h = 0; h < kHosts; ++h) hosts.push_back(std::make_unique<TaskHost>());
  std::vector<TaskHandle> handles;
  // Tasks go to the three hosts in turn and wait 1 to 4 frames. Index 5, for example, belongs to
  // host 2 and waits 2 frames.
  for (int i = 0; i < kTasks; ++i) handles.push_back(hosts[i % kHosts]->StartTask(WaitFramesThenCount(1 + i % 4, i, &finished)));
  EXPECT_EQ(TaskScheduler::Instance().Count(), static_cast<size_t>(kTasks));
  for (int h = 0; h < kHosts; ++h) EXPECT_EQ(hosts[h]->RunningTaskCount(), kTasks / kHosts);

  // Every fifth task is stopped; host 2 goes with all of its tasks.
  int stopped = 0;
  for (int i = 0; i < kTasks; i += 5) {
    // Host 2 is destroyed below with its tasks. Stopping some of them here as well would subtract
    // them twice from the expected number.
    if (i % kHosts == 2) continue;
    hosts[i % kHosts]->StopTask(handles[i]);
    ++stopped;
  }
  EXPECT_FALSE(hosts[0]->IsTaskRunning(handles[0]));
  EXPECT_TRUE(hosts[1]->IsTaskRunning(handles[1]));
  EXPECT_FALSE(hosts[0]->IsTaskRunning(handles[1])) << "a task is running only on its own host";
  hosts[2].reset();
  // 30000 tasks less the 10000 of host 2 less 4000 stopped ones leaves 16000. The 4000 are the
  // 6000 multiples of five without the 2000 that belong to host 2.
  const int left = kTasks - kTasks / kHosts - stopped;
  EXPECT_EQ(TaskScheduler::Instance().Count(), static_cast<size_t>(left));
  EXPECT_EQ(hosts[0]->RunningTaskCount() + hosts[1]->RunningTaskCount(), left);

  // One frame more than the longest wait of 4.
  loop.RunFrames(5);
  ASSERT_EQ(finished.size(), static_cast<size_t>(left));
  // Tasks due in one frame resume in the order they started; each resumes once.
  std::vector<bool> seen(kTasks, false);
  // Tasks with equal waits finish in one frame and so stand together in the list, where their
  // indices must rise. Zero is no possible wait, so the first entry is not compared with anything.
  int previousWait = 0, previous = -1;
  for (int index : finished) {
    EXPECT_FALSE(seen[index]);
    seen[index] = true;
    EXPECT_NE(index % kHosts, 2);
    EXPECT_NE(index % 5, 0) << index << " was stopped";
    int wait = 1 + index % 4;
    if (wait == previousWait) {
      EXPECT_GT(index, previous);
    }
    previousWait = wait;
    previous = index;
  }
  EXPECT_EQ(TaskScheduler::Instance().Count(), 0u);
  EXPECT_EQ(hosts[0]->RunningTaskCount() + hosts[1]->RunningTaskCount(), 0);
}

Task StopTheNextAndStartOne(TaskHost* host, std::vector<TaskHandle>* handles, int index, int* resumed, int* started) {
  co_await Task::NextFrame();
  ++*resumed;
  // The handles are read after the first wait, when the starting loop has filled the vector. The
  // last task has no successor to stop.
  if (index + 1 < static_cast<int>(handles->size())) host->StopTask((*handles)[index + 1]);
  // What a resumed task starts runs to its first wait at once and resumes in a later frame.
  host->StartTask([](int* count) -> Task {
    // The counter comes in as a parameter, which the coroutine copies into its own frame. A
    // capture would live in the temporary lambda object and be gone by the time this wait ends.
    co_await Task::NextFrame();
    ++*count;
  }(started));
}

TEST_F(TaskTest, TasksStoppingAndStartingOthersWhileResumingKeepTheCounts) {
  constexpr int kTasks = 20000;
  TaskHost host;
  std::vector<TaskHandle> handles(kTasks);
  int resumed = 0, started = 0;
  for (int i = 0; i < kTasks; ++i) handles[i] = host.StartTask(StopTheNextAndStartOne(&host, &handles, i, &resumed, &started));
  // Task 0 resumes and stops 1, then 2 resumes and stops 3, and so on through the 20000.
  loop.RunFrame();
  // Each resumed task stopped the next one before its turn: every other task ran.
  EXPECT_EQ(resumed, kTasks / 2);
  // The 10000 resumed tasks have ended and the 10000 stopped ones are gone. These are the new
  // tasks, one from each that resumed, still in their first wait.
  EXPECT_EQ(host.RunningTaskCount(), kTasks / 2);
  EXPECT_EQ(TaskScheduler::Instance().Count(), static_cast<size_t>(kTasks / 2));
  loop.RunFrames(2);
  EXPECT_EQ(started, kTasks / 2);
  EXPECT_EQ(host.RunningTaskCount(), 0);
  EXPECT_EQ(TaskScheduler::Instance().Count(), 0u);
}

}  // namespace

namespace {

// A paused game (time scale 0): waits and game time stand still while frames, the real clock and
// queued work go on; running frames for a while still ends; at scale 1 the wait finishes with
// the game seconds it asked for.
TEST_F(TaskTest, APausedGameHoldsWaitsWhileTheRealClockAndTheQueueRunOn) {
  TaskHost host;
  std::vector<double> marks;
  host.StartTask(WaitThenMark(2.0, &marks));
  // Uses up half of the 2-second wait before the pause.
  loop.RunFor(1.0);
  Time::SetTimeScale(0);
  const double gameTime = Time::time(), realTime = Time::realtimeSinceStartup();
  bool queued = false;
  MainThreadDispatcher::Enqueue([&] { queued = true; });
  // Game time doesn't move here, so RunFor has to measure its 30 seconds by the real clock to come
  // to an end.
  loop.RunFor(30.0);
  EXPECT_EQ(Time::time(), gameTime);
  EXPECT_EQ(Time::deltaTime(), 0.0f);
  EXPECT_NEAR(Time::realtimeSinceStartup() - realTime, 30.0, 0.05);
  EXPECT_TRUE(queued);
  EXPECT_EQ(marks.size(), 1u) << "a 2-second wait ended while the game was paused";
  Time::SetTimeScale(1);
  // 1.9 game seconds of the wait are now over, and the next 0.2 take it past 2. The 30 paused
  // seconds count for nothing.
  loop.RunFor(0.9);
  EXPECT_EQ(marks.size(), 1u);
  loop.RunFor(0.2);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_NEAR(marks[1] - marks[0], 2.0, 0.05);
  // Negative scales are raised to 0, which pauses the game.
  Time::SetTimeScale(-3);
  EXPECT_EQ(Time::timeScale(), 0.0f) << "a negative scale runs time backwards";
  loop.Reset();
  EXPECT_EQ(Time::timeScale(), 1.0f);
}

}  // namespace
