#include "platform/loop/TaskScheduler.h"

#include <algorithm>

#include "platform/loop/TaskHost.h"

TaskScheduler& TaskScheduler::Instance() {
  static TaskScheduler scheduler;
  return scheduler;
}

TaskHandle TaskScheduler::Start(Task task, TaskHost* host) {
  Task::Handle handle = task.Release();
  if (!handle) return {};
  auto state = std::make_shared<TaskState>();
  state->handle = handle;
  state->host = host;
  state->id = _nextId++;
  state->slot = _tasks.size();
  handle.promise().state = state;
  _tasks.push_back(state);
  _byId.emplace(state->id, state);
  if (host) state->hostEntry = host->_tasks.insert(host->_tasks.end(), TaskHandle{state->id});
  TaskHandle result{state->id};
  Resume(state);  // runs until its first wait, as a started routine does
  return IsRunning(result) ? result : TaskHandle{};
}

void TaskScheduler::Resume(const std::shared_ptr<TaskState>& state) {
  if (state->cancelled || state->running || !state->handle) return;
  auto& promise = state->handle.promise();
  promise.resumeWhen = nullptr;
  promise.waitingOnFuture = false;
  state->running = true;
  state->handle.resume();
  state->running = false;
  if (state->cancelled || state->handle.done()) Finish(state);
}

void TaskScheduler::ResumeDue() {
  // Index loop: resumed tasks may start others (appended, reached by this walk) or stop others
  // (their slots only empty while the walk runs).
  ++_walking;
  for (size_t i = 0; i < _tasks.size(); ++i) {
    auto state = _tasks[i];
    if (!state || state->cancelled || state->running) continue;
    auto& promise = state->handle.promise();
    if (promise.waitingOnFuture) continue;
    if (promise.resumeWhen && !promise.resumeWhen()) continue;
    Resume(state);
  }
  --_walking;
  Compact();
}

void TaskScheduler::Stop(TaskHandle handle) {
  auto state = Find(handle.id);
  if (!state) return;
  state->cancelled = true;
  if (!state->running) {
    Finish(state);
    return;
  }
  // A running task (one that stops itself, or whose host is being freed) is destroyed once it
  // suspends; it leaves its host now, which may be gone by then.
  LeaveHost(*state);
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
  auto state = Find(handle.id);
  return state && !state->cancelled;
}

bool TaskScheduler::IsRunningOn(TaskHandle handle, const TaskHost* host) const {
  auto state = Find(handle.id);
  return state && state->host == host && host != nullptr;
}

void TaskScheduler::LeaveHost(TaskState& state) {
  if (!state.host) return;
  state.host->_tasks.erase(state.hostEntry);
  state.host = nullptr;
}

void TaskScheduler::Finish(const std::shared_ptr<TaskState>& state) {
  auto it = _byId.find(state->id);
  if (it == _byId.end() || it->second != state) return;
  _byId.erase(it);
  _tasks[state->slot] = nullptr;
  ++_emptySlots;
  LeaveHost(*state);
  state->cancelled = true;
  if (state->handle) {
    auto handle = std::exchange(state->handle, {});
    handle.destroy();  // locals of the coroutine (and Futures it held) are released here
  }
  Compact();
}

void TaskScheduler::Compact() {
  // Squeezing once the empty slots are half the list keeps each removal constant on average.
  if (_walking > 0 || _emptySlots < 64 || _emptySlots * 2 < _tasks.size()) return;
  size_t kept = 0;
  for (auto& state : _tasks) {
    if (!state) continue;
    state->slot = kept;
    _tasks[kept++] = std::move(state);
  }
  _tasks.resize(kept);
  _emptySlots = 0;
}

std::shared_ptr<TaskState> TaskScheduler::Find(std::uint64_t id) const {
  auto it = _byId.find(id);
  return it == _byId.end() ? nullptr : it->second;
}

void TaskScheduler::Clear() {
  std::vector<std::shared_ptr<TaskState>> tasks;
  for (auto& state : _tasks)
    if (state) tasks.push_back(state);
  for (auto& state : tasks) {
    state->cancelled = true;
    if (!state->running) Finish(state);
  }
}
