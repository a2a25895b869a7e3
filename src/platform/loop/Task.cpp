/*
 * Holds the out-of-line parts of Task: ownership of the coroutine frame, and the waits, which are
 * built as conditions for the scheduler to poll. Wait and NextFrame capture a deadline or frame
 * number when called and compare it with the Time clock at each poll.
 */
#include "platform/loop/Task.h"

#include <cstdio>
#include <exception>

#include "platform/loop/TaskScheduler.h"

void Task::promise_type::unhandled_exception() {
  // A routine that throws ends there; the game goes on.
  try {
    // A bare rethrow works because the coroutine calls this from inside its own catch handler.
    throw;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "task ended by an exception: %s\n", e.what());
  } catch (...) {
    std::fprintf(stderr, "task ended by an unknown exception\n");
  }
}

Task& Task::operator=(Task&& other) noexcept {
  if (this != &other) {
    if (_handle) _handle.destroy();
    _handle = std::exchange(other._handle, {});
  }
  return *this;
}

Task::~Task() {
  if (_handle) _handle.destroy();
}

Task::ConditionAwaiter Task::Wait(double seconds) {
  double until = Time::time() + seconds;
  return {[until] { return Time::time() >= until; }};
}

Task::ConditionAwaiter Task::NextFrame() {
  long long frame = Time::frameCount();
  return {[frame] { return Time::frameCount() > frame; }};
}

Task::ConditionAwaiter Task::While(std::function<bool()> condition, double interval) {
  return Until([condition = std::move(condition)] { return !condition(); }, interval);
}

Task::ConditionAwaiter Task::Until(std::function<bool()> condition, double interval) {
  if (interval <= 0) return {std::move(condition)};
  // The first check comes one interval after the call, even if the condition already holds.
  double next = Time::time() + interval;
  return {[condition = std::move(condition), next, interval]() mutable {
    if (Time::time() < next) return false;
    next = Time::time() + interval;
    return condition();
  }};
}

void ResumeTaskFromFuture(const std::weak_ptr<TaskState>& state) {
  // A Future may complete after its task is gone; the lock then yields null and nothing resumes.
  if (auto alive = state.lock()) TaskScheduler::Instance().Resume(alive);
}
