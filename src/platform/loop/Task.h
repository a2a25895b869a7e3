#pragma once
// Main-loop tasks: C++20 coroutines owned by a host. A task runs synchronously until its first
// wait, then resumes on the main loop when the wait is over: a time on the virtual clock, the
// next frame, a condition polled at an interval, or a Future completing.
//
//   Task GameManager::ThrownCardRoutine(ThrownCardResponse r) {
//     co_await Task::Wait(1.0);
//     auto answer = co_await nm->Rpc("ccu");
//     if (!answer) co_return;
//   }
//   _routine = StartTask(ThrownCardRoutine(r));
#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/loop/Future.h"
#include "platform/loop/Time.h"

class TaskHost;
struct TaskState;

class Task {
 public:
  struct promise_type {
    // When set, the task is waiting and resumes once this returns true (polled once a frame).
    std::function<bool()> resumeWhen;
    // When set, the task waits for a Future; the Future's completion resumes it directly.
    bool waitingOnFuture = false;
    std::weak_ptr<TaskState> state;

    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Task() = default;
  explicit Task(Handle h) : _handle(h) {}
  Task(Task&& other) noexcept : _handle(std::exchange(other._handle, {})) {}
  Task& operator=(Task&& other) noexcept;
  Task(const Task&) = delete;
  Task& operator=(const Task&) = delete;
  ~Task();

  Handle Release() { return std::exchange(_handle, {}); }

  // --- waits --------------------------------------------------------------------------------
  struct ConditionAwaiter {
    std::function<bool()> condition;
    bool await_ready() const { return false; }
    void await_suspend(Handle h) { h.promise().resumeWhen = std::move(condition); }
    void await_resume() const {}
  };
  // Resumes on the first frame at which `seconds` of virtual time have passed.
  static ConditionAwaiter Wait(double seconds);
  // Resumes on the next frame.
  static ConditionAwaiter NextFrame();
  // Resumes once `condition` is false, checking it every `interval` seconds (0: every frame).
  static ConditionAwaiter While(std::function<bool()> condition, double interval = 0);
  // Resumes once `condition` is true, checking it every `interval` seconds (0: every frame).
  static ConditionAwaiter Until(std::function<bool()> condition, double interval = 0);

 private:
  Handle _handle;
};

// Awaiting a Future yields its Result; the task resumes as soon as the Future completes.
template <class T>
struct FutureAwaiter {
  Future<T> future;
  bool await_ready() const { return future.IsDone(); }
  void await_suspend(Task::Handle h);
  Result<T> await_resume() const { return future.Get(); }
};

template <class T>
FutureAwaiter<T> operator co_await(Future<T> future) {
  return FutureAwaiter<T>{std::move(future)};
}

struct TaskHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const TaskHandle&) const = default;
};

// Resumes a suspended task from a Future's completion. Defined in Task.cpp.
void ResumeTaskFromFuture(const std::weak_ptr<TaskState>& state);

template <class T>
void FutureAwaiter<T>::await_suspend(Task::Handle h) {
  h.promise().waitingOnFuture = true;
  std::weak_ptr<TaskState> state = h.promise().state;
  future.Then([state](const Result<T>&) { ResumeTaskFromFuture(state); });
}
