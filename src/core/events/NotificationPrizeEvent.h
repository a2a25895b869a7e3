#pragma once
// The chip amount of a push-notification gift; the one event field set after construction.
#include <string>
#include <utility>

#include "core/events/BaseEvent.h"

class NotificationPrizeEvent : public BaseEvent {
 public:
  NotificationPrizeEvent() = default;
  explicit NotificationPrizeEvent(std::string prize) : _prize(std::move(prize)) {}

  const std::string& Prize() const { return _prize; }
  void SetPrize(std::string prize) { _prize = std::move(prize); }

 private:
  std::string _prize;
};
