#pragma once
// The table's slide-down menu: `toggle` opens it (and shrinks away), `close`, `leave` and
// `settings` close it (their own work is bound beside them in the scene).
#include "platform/scene/Behaviour.h"

class Button;
class GameObject;

class SettingsManager : public Behaviour {
 public:
  static constexpr float kShownY = 0;
  static constexpr float kHiddenY = 920;

  GameObject* area = nullptr;
  Button* toggle = nullptr;
  Button* close = nullptr;
  Button* leave = nullptr;
  Button* settings = nullptr;

  void Show();
  void Hide();

 protected:
  void Start() override;
};
