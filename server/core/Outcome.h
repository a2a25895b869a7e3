#pragma once
// A value or the error answer that goes back on the socket instead.
#include <utility>
#include <variant>

#include "core/WireError.h"

namespace Server {

template <class T>
class Outcome {
 public:
  Outcome(T value) : _state(std::move(value)) {}
  Outcome(WireError error) : _state(std::move(error)) {}
  bool ok() const { return std::holds_alternative<T>(_state); }
  explicit operator bool() const { return ok(); }
  const T& value() const { return std::get<T>(_state); }
  T& value() { return std::get<T>(_state); }
  const WireError& error() const { return std::get<WireError>(_state); }

 private:
  std::variant<T, WireError> _state;
};

}  // namespace Server
