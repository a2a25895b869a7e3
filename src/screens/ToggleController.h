#pragma once
// One on/off switch: two looks (OpenButton while on, CloseButton while off), each a button that
// switches it the other way, and two further buttons that switch it on and off.
#include <functional>

#include "platform/scene/Behaviour.h"

class Button;

class ToggleController : public Behaviour {
 public:
  bool isOn = true;
  Button* OpenButton = nullptr;
  Button* CloseButton = nullptr;
  Button* OpenBackButton = nullptr;
  Button* CloseBackButton = nullptr;

  // Stores the state, shows its look and tells the callback.
  void Set(bool on);
  void SwitchToOpen() { Set(true); }
  void SwitchToClose() { Set(false); }
  void Subscribe(std::function<void(bool)> callback) { _switched = std::move(callback); }

 protected:
  void Start() override;

 private:
  void ShowLook();
  bool _bound = false;
  std::function<void(bool)> _switched;
};
