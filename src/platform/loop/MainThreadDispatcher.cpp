#include "platform/loop/MainThreadDispatcher.h"

void MainThreadDispatcher::Enqueue(std::function<void()> work) {
  std::lock_guard lock(_mutex);
  _queue.push_back(std::move(work));
}

void MainThreadDispatcher::RunPending() {
  std::vector<std::function<void()>> batch;
  {
    std::lock_guard lock(_mutex);
    batch.swap(_queue);
  }
  for (auto& work : batch) work();
}

bool MainThreadDispatcher::HasPending() {
  std::lock_guard lock(_mutex);
  return !_queue.empty();
}

void MainThreadDispatcher::Clear() {
  std::lock_guard lock(_mutex);
  _queue.clear();
}
