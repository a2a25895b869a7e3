#pragma once
// True when the connection is lost and the player must be told; false at the start of each
// connection attempt. May be posted off the main loop.

#include "core/events/BaseEvent.h"

class DisconnectEvent : public BaseEvent {
 public:
  DisconnectEvent(bool isShow, bool isPing = false) : _isShow(isShow), _isPing(isPing) {}

  bool IsShow() const { return _isShow; }
  bool IsPing() const { return _isPing; }

 private:
  bool _isShow;
  bool _isPing;
};
