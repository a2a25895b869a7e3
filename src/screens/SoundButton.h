#pragma once
// The sound switch of the menu: two looks (on, off) and a button that flips the
// "is_open_sound" preference and announces the change.
#include "platform/scene/Behaviour.h"

class GameObject;
class Button;

class SoundButton : public Behaviour {
 public:
  GameObject* open = nullptr;
  GameObject* close = nullptr;
  Button* button = nullptr;

  void Flip();
  bool IsSoundOpen() const { return _isSoundOpen; }

 protected:
  void Start() override;

 private:
  void ShowLook();

  bool _isSoundOpen = true;
};
