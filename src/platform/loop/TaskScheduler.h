#pragma once
// The main loop's list of suspended tasks. Starting, stopping, finishing and looking a task up
// take constant time (a burst of thousands of tasks costs no more per task than one does);
// ResumeDue visits the tasks in the order they started.
#include <cstddef>
#include <list>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/loop/Task.h"

class TaskHost;

struct TaskState {
  Task::Handle handle;
  TaskHost* host = nullptr;
  std::uint64_t id = 0;
  bool running = false;
  bool cancelled = false;
  std::size_t slot = 0;                          // its place in the scheduler's start order
  std::list<TaskHandle>::iterator hostEntry;     // its entry in the host's list, while it has a host
};

class TaskScheduler {
 public:
  static TaskScheduler& Instance();

  TaskHandle Start(Task task, TaskHost* host);
  void Stop(TaskHandle handle);
  bool IsRunning(TaskHandle handle) const;
  // Whether the task runs and belongs to this host.
  bool IsRunningOn(TaskHandle handle, const TaskHost* host) const;
  // Resumes every task whose wait is over. Called once a frame by the main loop.
  void ResumeDue();
  // Resumes one task now (a Future completed).
  void Resume(const std::shared_ptr<TaskState>& state);
  // Destroys every task (tests, shutdown).
  void Clear();
  size_t Count() const { return _byId.size(); }

 private:
  std::shared_ptr<TaskState> Find(std::uint64_t id) const;
  void Finish(const std::shared_ptr<TaskState>& state);
  static void LeaveHost(TaskState& state);
  void Compact();

  // Start order; a finished task leaves an empty slot, squeezed out once they are many and no
  // ResumeDue walks the list.
  std::vector<std::shared_ptr<TaskState>> _tasks;
  std::size_t _emptySlots = 0;
  int _walking = 0;
  std::unordered_map<std::uint64_t, std::shared_ptr<TaskState>> _byId;
  std::uint64_t _nextId = 1;
};
