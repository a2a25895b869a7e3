#pragma once
// Ask whether to watch an ad for chips.

#include <string>
#include <utility>

#include "core/events/BaseEvent.h"

class AdRequestEvent : public BaseEvent {
 public:
  explicit AdRequestEvent(std::string info) : _info(std::move(info)) {}

  const std::string& Info() const { return _info; }

 private:
  std::string _info;
};
