#include "platform/loop/TaskHost.h"

#include <algorithm>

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
  auto tasks = std::move(_tasks);
  _tasks.clear();
  for (auto handle : tasks) TaskScheduler::Instance().Stop(handle);
}

bool TaskHost::IsTaskRunning(TaskHandle handle) const {
  return handle && std::find(_tasks.begin(), _tasks.end(), handle) != _tasks.end();
}
