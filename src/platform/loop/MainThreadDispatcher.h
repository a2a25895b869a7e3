#pragma once
// Hands work from any thread to the main loop, which runs the queue once a frame in arrival
// order. One frame takes at most kMaxPerFrame items; the rest wait, in order, for the next
// frames, so a burst from the network never holds a frame (or the quit check) for long.
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

class MainThreadDispatcher {
 public:
  static constexpr std::size_t kMaxPerFrame = 256;

  static void Enqueue(std::function<void()> work);
  // Runs what is queued, oldest first, up to kMaxPerFrame items (what that work queues in turn
  // waits for a later frame).
  static void RunPending();
  static bool HasPending();
  static std::size_t PendingCount();
  static void Clear();

 private:
  static inline std::mutex _mutex;
  static inline std::deque<std::function<void()>> _queue;
};
