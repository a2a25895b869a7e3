#pragma once
// A pişti: true when it is the player's own.

namespace Events {

class PistiSoundEvent {
 public:
  explicit PistiSoundEvent(bool isOppositePisti) : _isOppositePisti(isOppositePisti) {}

  bool IsOppositePisti() const { return _isOppositePisti; }

 private:
  bool _isOppositePisti;
};

}  // namespace Events
