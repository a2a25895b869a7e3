// A burst of opcode-3 messages (a thrown card each) from a hostile or broken server, through the
// client's path for match state: the network thread hands each message to the main loop as
// NetworkManager does (through MatchStateInbox where this build has it), the main loop reads it
// and starts a task that waits a second on the virtual clock, as GameManager's thrown-card
// routine does. The main loop runs frames back to back (no sleeping) until every message is
// handled or dropped and every task is done, and reports the wall time that took, the number of
// frames and the longest frame: the quit flag and the signals are checked once a frame, so the
// longest frame is how long a quit can wait.
//
//   bench-match_burst [--messages N] [--limit SECONDS] [--keep-all 1]
//
// --keep-all 1 queues every message, as a build without the inbox does, to measure the loop's
// own share of the fix (the per-frame bound and the scheduler) on the whole burst.
// With --limit (default 120) a burst still not handled by then is reported as unfinished, with
// what was done so far.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/loop/MainLoop.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/loop/TaskHost.h"
#include "platform/loop/TaskScheduler.h"
#if __has_include("net/MatchStateInbox.h")
#include "net/MatchStateInbox.h"
#define ZARVENTO_HAS_INBOX 1
#endif

using Clock = std::chrono::steady_clock;

namespace {

std::atomic<long long> handled{0};
std::atomic<long long> finished{0};
std::atomic<long long> frames{0};
std::atomic<double> longestFrame{0};
std::atomic<size_t> peakTasks{0};
std::atomic<int> logLines{0};

Task ThrownCard(int card) {
  co_await Task::Wait(1.0);
  if (card < 0) std::printf("never\n");
  finished.fetch_add(1);
}

class Table : public TaskHost {
 public:
  void OnMatchState(const std::string& text) {
    handled.fetch_add(1);
    auto data = nlohmann::json::parse(text, nullptr, false);
    int card = data.is_object() && data.contains("thrown_card") && data["thrown_card"].is_number_integer()
                   ? data["thrown_card"].get<int>()
                   : 0;
    StartTask(ThrownCard(card));
  }
};

double Seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

}  // namespace

int main(int argc, char** argv) {
  long long messages = 100000;
  double limit = 120;
  bool keepAll = false;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string name = argv[i];
    if (name == "--messages") messages = std::atoll(argv[i + 1]);
    else if (name == "--limit") limit = std::atof(argv[i + 1]);
    else if (name == "--keep-all") keepAll = std::atoi(argv[i + 1]) != 0;
  }
  Table table;
#ifdef ZARVENTO_HAS_INBOX
  auto inbox = std::make_shared<MatchStateInbox>([](const std::string&) { logLines.fetch_add(1); });
  const char* build = keepAll ? "with the inbox off (--keep-all)" : "with the inbox";
#else
  const char* build = "a build without the inbox";
  (void)keepAll;
#endif
  std::atomic<bool> sent{false};
  const auto start = Clock::now();

  // The watchdog reports a burst the loop has not got through in time (a frame may never end).
  std::mutex mutex;
  std::condition_variable done;
  bool over = false;
  std::thread watchdog([&] {
    std::unique_lock lock(mutex);
    if (done.wait_for(lock, std::chrono::duration<double>(limit), [&] { return over; })) return;
    std::printf("%s, %lld messages: UNFINISHED after %.0f s: %lld handled, %lld tasks done, %lld frames, "
                "longest finished frame %.1f ms, a frame still running\n",
                build, messages, limit, handled.load(), finished.load(), frames.load(), 1e3 * longestFrame.load());
    std::fflush(stdout);
    std::_Exit(0);
  });

  std::thread network([&] {
    for (long long i = 0; i < messages; ++i) {
      std::string text = "{\"thrown_card\": " + std::to_string(i % 52 + 1) + ", \"player_id\": \"u2\"}";
#ifdef ZARVENTO_HAS_INBOX
      std::shared_ptr<MatchStateInbox::Ticket> ticket;
      if (!keepAll && !(ticket = inbox->Admit())) continue;
      MainThreadDispatcher::Enqueue([&table, text, ticket] { table.OnMatchState(text); });
#else
      MainThreadDispatcher::Enqueue([&table, text] { table.OnMatchState(text); });
#endif
    }
    sent = true;
  });

  auto& loop = MainLoop::Instance();
  while (!sent || MainThreadDispatcher::HasPending() || TaskScheduler::Instance().Count() > 0) {
    auto frameStart = Clock::now();
    loop.RunFrame(MainLoop::kFrameSeconds);
    double took = Seconds(Clock::now() - frameStart);
    if (took > longestFrame) longestFrame = took;
    peakTasks = std::max(peakTasks.load(), TaskScheduler::Instance().Count());
    frames.fetch_add(1);
  }
  network.join();
  double wall = Seconds(Clock::now() - start);
  {
    std::lock_guard lock(mutex);
    over = true;
  }
  done.notify_all();
  watchdog.join();
  std::printf("%s, %lld messages: all done in %.3f s wall, %lld frames, longest frame %.2f ms, "
              "%lld handled, %lld dropped, at most %zu tasks at once, %d log lines\n",
              build, messages, wall, frames.load(), 1e3 * longestFrame.load(), handled.load(),
              messages - handled.load(), peakTasks.load(), logLines.load());
  return 0;
}
