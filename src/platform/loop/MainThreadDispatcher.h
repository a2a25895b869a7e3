#pragma once
// Hands work from any thread to the main loop, which runs the queue once a frame in arrival order.
#include <functional>
#include <mutex>
#include <vector>

class MainThreadDispatcher {
 public:
  static void Enqueue(std::function<void()> work);
  // Runs everything queued so far (and what that work queues in turn, on the next frame).
  static void RunPending();
  static bool HasPending();
  static void Clear();

 private:
  static inline std::mutex _mutex;
  static inline std::vector<std::function<void()>> _queue;
};
