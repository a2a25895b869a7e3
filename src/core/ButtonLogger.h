#pragma once
// Placed beside a Button: every tap plays the button sound and logs "<object name> Clicked".
#include "platform/scene/Behaviour.h"
#include "platform/scene/Component.h"

class ButtonLogger : public Cloneable<ButtonLogger, Behaviour> {
 public:
  ButtonLogger() = default;
  // A copy (Instantiate) listens to its own object's button, once it wakes.
  ButtonLogger(const ButtonLogger& other) : Cloneable<ButtonLogger, Behaviour>(other) {}

 protected:
  void Awake() override;
  void Start() override;

 private:
  void Listen();

  bool _listening = false;
};
