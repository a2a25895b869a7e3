#pragma once
// The maintenance text from the remote settings.

#include <string>
#include <utility>

#include "core/events/BaseEvent.h"

class UnderConstructionEvent : public BaseEvent {
 public:
  explicit UnderConstructionEvent(std::string info) : _info(std::move(info)) {}

  const std::string& Info() const { return _info; }

 private:
  std::string _info;
};
