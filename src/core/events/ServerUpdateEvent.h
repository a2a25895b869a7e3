#pragma once
// The text of a server update notice, shown as the popup body.

#include <string>
#include <utility>

#include "core/events/BaseEvent.h"

class ServerUpdateEvent : public BaseEvent {
 public:
  explicit ServerUpdateEvent(std::string message) : _message(std::move(message)) {}

  const std::string& Message() const { return _message; }

 private:
  std::string _message;
};
