#pragma once
// Shows (true) or hides the loading overlay with its caption.

#include <string>
#include <utility>

class LoadingEvent {
 public:
  LoadingEvent(bool isActive, std::string text) : _isActive(isActive), _text(std::move(text)) {}

  bool IsActive() const { return _isActive; }
  const std::string& Text() const { return _text; }

 private:
  bool _isActive;
  std::string _text;
};
