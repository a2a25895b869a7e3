#pragma once
// The main-loop side of an asynchronous operation. The producer completes the Promise (on the
// main loop: other threads go through MainThreadDispatcher); a task awaits the Future.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/loop/Result.h"

template <class T>
struct FutureState {
  std::optional<Result<T>> result;
  std::vector<std::function<void(const Result<T>&)>> continuations;
};

template <class T>
class Future {
 public:
  Future() = default;
  explicit Future(std::shared_ptr<FutureState<T>> state) : _state(std::move(state)) {}

  bool IsDone() const { return _state && _state->result.has_value(); }
  const Result<T>& Get() const { return *_state->result; }
  // Runs the callback on completion (at once when already done). Main loop only.
  void Then(std::function<void(const Result<T>&)> callback) const {
    if (!_state) return;
    if (_state->result) callback(*_state->result);
    else _state->continuations.push_back(std::move(callback));
  }
  bool valid() const { return _state != nullptr; }

 private:
  std::shared_ptr<FutureState<T>> _state;
};

template <class T>
class Promise {
 public:
  Promise() : _state(std::make_shared<FutureState<T>>()) {}
  Future<T> GetFuture() const { return Future<T>(_state); }
  // Main loop only. A second completion is ignored.
  void Complete(Result<T> result) const {
    if (_state->result) return;
    _state->result = std::move(result);
    auto continuations = std::move(_state->continuations);
    for (auto& c : continuations) c(*_state->result);
  }
  bool IsDone() const { return _state->result.has_value(); }

 private:
  std::shared_ptr<FutureState<T>> _state;
};

template <class T>
Future<T> MakeReadyFuture(Result<T> result) {
  Promise<T> p;
  p.Complete(std::move(result));
  return p.GetFuture();
}
