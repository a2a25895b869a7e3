/*
 * Moves queued work into a local batch under the lock and runs it after the lock is released, so
 * that work may itself call Enqueue without deadlocking on the mutex.
 */
#include "platform/loop/MainThreadDispatcher.h"

#include <algorithm>
#include <vector>

void MainThreadDispatcher::Enqueue(std::function<void()> work) {
  std::lock_guard lock(_mutex);
  _queue.push_back(std::move(work));
}

void MainThreadDispatcher::RunPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(_mutex);
    // With 300 items queued, this call takes 256 and leaves 44 for the next.
    std::size_t n = std::min(_queue.size(), kMaxPerFrame);
    batch.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
      batch.push_back(std::move(_queue.front()));
      _queue.pop_front();
    }
  }
  for (auto& work : batch) work();
}

bool MainThreadDispatcher::HasPending() {
  std::lock_guard lock(_mutex);
  return !_queue.empty();
}

std::size_t MainThreadDispatcher::PendingCount() {
  std::lock_guard lock(_mutex);
  return _queue.size();
}

void MainThreadDispatcher::Clear() {
  std::lock_guard lock(_mutex);
  _queue.clear();
}
