#pragma once
// Whether the problem report was stored.

#include "core/events/BaseEvent.h"

class FeedbackResultEvent : public BaseEvent {
 public:
  explicit FeedbackResultEvent(bool isSuccess) : _isSuccess(isSuccess) {}

  bool IsSuccess() const { return _isSuccess; }

 private:
  bool _isSuccess;
};
