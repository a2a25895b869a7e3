/*
 * Hands a popup its text as a BaseEvent; Info's reference is valid only while the event exists.
 */
#pragma once
// A message for the player.

#include <string>
#include <utility>

#include "core/events/BaseEvent.h"

class ServerInfoEvent : public BaseEvent {
 public:
  explicit ServerInfoEvent(std::string info) : _info(std::move(info)) {}

  const std::string& Info() const { return _info; }

 private:
  std::string _info;
};
