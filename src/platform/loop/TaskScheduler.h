#pragma once
// The main loop's list of suspended tasks.
#include <memory>
#include <vector>

#include "platform/loop/Task.h"

class TaskHost;

struct TaskState {
  Task::Handle handle;
  TaskHost* host = nullptr;
  std::uint64_t id = 0;
  bool running = false;
  bool cancelled = false;
};

class TaskScheduler {
 public:
  static TaskScheduler& Instance();

  TaskHandle Start(Task task, TaskHost* host);
  void Stop(TaskHandle handle);
  bool IsRunning(TaskHandle handle) const;
  // Resumes every task whose wait is over. Called once a frame by the main loop.
  void ResumeDue();
  // Resumes one task now (a Future completed).
  void Resume(const std::shared_ptr<TaskState>& state);
  // Destroys every task (tests, shutdown).
  void Clear();
  size_t Count() const { return _tasks.size(); }

 private:
  std::shared_ptr<TaskState> Find(std::uint64_t id) const;
  void Finish(const std::shared_ptr<TaskState>& state);

  std::vector<std::shared_ptr<TaskState>> _tasks;
  std::uint64_t _nextId = 1;
};
