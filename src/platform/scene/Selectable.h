#pragma once
// What a tap can act on (Button, Toggle, Slider, InputField): the interactable flag and the tap.
#include "platform/scene/Component.h"
#include "platform/scene/Vector2.h"

class Selectable : public Component {
 public:
  bool interactable = true;

  // Its own flag, every CanvasGroup above it, and the object active in the hierarchy.
  bool IsInteractable() const;
  // A tap at a canvas point inside the element; returns whether it reacted.
  virtual bool OnTap(Vector2 canvasPoint) = 0;
};
