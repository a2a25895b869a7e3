#pragma once
// Owns main-loop tasks. Stopping a task destroys its coroutine; destroying the host stops all of
// its tasks, so no task ever resumes into a freed object.
#include <list>

#include "platform/loop/Task.h"

class TaskHost {
 public:
  TaskHost() = default;
  TaskHost(const TaskHost&) = delete;
  TaskHost& operator=(const TaskHost&) = delete;
  virtual ~TaskHost();

  // Runs the task at once until its first wait; returns a handle (empty when it already ended).
  TaskHandle StartTask(Task task);
  void StopTask(TaskHandle& handle);
  void StopAllTasks();
  bool IsTaskRunning(TaskHandle handle) const;
  int RunningTaskCount() const { return static_cast<int>(_tasks.size()); }

 private:
  friend class TaskScheduler;
  std::list<TaskHandle> _tasks;  // start order; each task erases its own entry in constant time
};
