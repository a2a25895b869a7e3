#include "platform/loop/TaskHost.h"

#include "platform/loop/TaskScheduler.h"

TaskHost::~TaskHost() { StopAllTasks(); }

TaskHandle TaskHost::StartTask(Task task) {
  TaskHandle handle = TaskScheduler::Instance().Start(std::move(task), this);
  return handle;
}

void TaskHost::StopTask(TaskHandle& handle) {
  if (!handle) return;
  TaskScheduler::Instance().Stop(handle);
  handle = {};
}

void TaskHost::StopAllTasks() {
  // Stopping a task takes it off this list, whether it is destroyed now or once it suspends.
  while (!_tasks.empty()) {
    TaskHandle first = _tasks.front();
    TaskScheduler::Instance().Stop(first);
    if (!_tasks.empty() && _tasks.front() == first) _tasks.pop_front();
  }
}

bool TaskHost::IsTaskRunning(TaskHandle handle) const {
  return handle && TaskScheduler::Instance().IsRunningOn(handle, this);
}
