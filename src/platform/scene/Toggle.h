#pragma once
// An on/off switch. `graphic` (a checkmark, optional) is shown exactly while it is on.
#include "platform/scene/Selectable.h"
#include "platform/scene/UIEvent.h"

class GameObject;

class Toggle : public Cloneable<Toggle, Selectable> {
 public:
  UIEvent<bool> onValueChanged;
  GameObject* graphic = nullptr;

  bool isOn() const { return _isOn; }
  // Runs onValueChanged when the value changes.
  void SetIsOn(bool on);
  void SetIsOnWithoutNotify(bool on);
  // A tap flips it when interactable.
  bool OnTap(Vector2) override;
  void RemapReferences(const CloneMap& map) override;

 private:
  void ShowGraphic() const;
  bool _isOn = false;
};
