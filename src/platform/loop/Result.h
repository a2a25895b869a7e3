#pragma once
// A server call's outcome: a value or an error text. Nothing is thrown across managers.
#include <optional>
#include <string>
#include <utility>

struct Error {
  std::string message;
  int code = 0;
};

template <class T>
class Result {
 public:
  Result(T value) : _value(std::move(value)) {}
  Result(Error error) : _error(std::move(error)) {}

  bool ok() const { return _value.has_value(); }
  explicit operator bool() const { return ok(); }
  const T& value() const { return *_value; }
  T& value() { return *_value; }
  const Error& error() const { return _error; }

 private:
  std::optional<T> _value;
  Error _error;
};

struct Unit {};
using Status = Result<Unit>;
