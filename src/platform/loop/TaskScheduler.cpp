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
  handle.promise().state = state;
  _tasks.push_back(state);
  if (host) host->_tasks.push_back(TaskHandle{state->id});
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
  // Index loop: resumed tasks may start or stop others.
  for (size_t i = 0; i < _tasks.size(); ++i) {
    auto state = _tasks[i];
    if (state->cancelled || state->running) continue;
    auto& promise = state->handle.promise();
    if (promise.waitingOnFuture) continue;
    if (promise.resumeWhen && !promise.resumeWhen()) continue;
    Resume(state);
  }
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
  if (state->host) {
    auto& hostTasks = state->host->_tasks;
    hostTasks.erase(std::remove(hostTasks.begin(), hostTasks.end(), TaskHandle{state->id}), hostTasks.end());
    state->host = nullptr;
  }
}

bool TaskScheduler::IsRunning(TaskHandle handle) const {
  auto state = Find(handle.id);
  return state && !state->cancelled;
}

void TaskScheduler::Finish(const std::shared_ptr<TaskState>& state) {
  auto it = std::find(_tasks.begin(), _tasks.end(), state);
  if (it == _tasks.end()) return;
  _tasks.erase(it);
  if (state->host) {
    auto& hostTasks = state->host->_tasks;
    hostTasks.erase(std::remove(hostTasks.begin(), hostTasks.end(), TaskHandle{state->id}), hostTasks.end());
  }
  state->cancelled = true;
  if (state->handle) {
    auto handle = std::exchange(state->handle, {});
    handle.destroy();  // locals of the coroutine (and Futures it held) are released here
  }
}

std::shared_ptr<TaskState> TaskScheduler::Find(std::uint64_t id) const {
  for (auto& state : _tasks)
    if (state->id == id) return state;
  return nullptr;
}

void TaskScheduler::Clear() {
  auto tasks = _tasks;
  for (auto& state : tasks) {
    state->cancelled = true;
    if (!state->running) Finish(state);
  }
}
