#pragma once
#include "platform/scene/Selectable.h"
#include "platform/scene/UIEvent.h"

class Button : public Cloneable<Button, Selectable> {
 public:
  UIEvent<> onClick;

  // A programmatic tap: runs onClick when the button is interactable; returns whether it did.
  bool Click();
  bool OnTap(Vector2) override { return Click(); }
};
