/*
 * Carries one text as popup content; the reference from InfoText lives only as long as the event.
 */
#pragma once
// An information popup about ads.

#include <string>
#include <utility>

#include "core/events/BaseEvent.h"

class AdInfoEvent : public BaseEvent {
 public:
  explicit AdInfoEvent(std::string infoText) : _infoText(std::move(infoText)) {}

  const std::string& InfoText() const { return _infoText; }

 private:
  std::string _infoText;
};
