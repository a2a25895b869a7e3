#pragma once
// A chip purchase's outcome and the chips bought (0 on failure).

#include <cstdint>

#include "core/events/BaseEvent.h"

class BuyChipsEvent : public BaseEvent {
 public:
  BuyChipsEvent(bool isSuccess, std::int64_t chip) : _isSuccess(isSuccess), _chip(chip) {}

  bool IsSuccess() const { return _isSuccess; }
  std::int64_t Chip() const { return _chip; }

 private:
  bool _isSuccess;
  std::int64_t _chip;
};
