#pragma once
// The player is signed in to the social network and linked.

class FacebookEvent {
 public:
  explicit FacebookEvent(bool isActive) : _isActive(isActive) {}

  bool IsActive() const { return _isActive; }

 private:
  bool _isActive;
};
