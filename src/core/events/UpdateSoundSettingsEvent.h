#pragma once
// All sound switched on or off.

namespace Events {

class UpdateSoundSettingsEvent {
 public:
  explicit UpdateSoundSettingsEvent(bool isSoundOpen) : _isSoundOpen(isSoundOpen) {}

  bool IsSoundOpen() const { return _isSoundOpen; }
  void SetIsSoundOpen(bool isSoundOpen) { _isSoundOpen = isSoundOpen; }

 private:
  bool _isSoundOpen;
};

}  // namespace Events
