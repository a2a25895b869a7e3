#pragma once
// The pointer (the mouse, or the first finger) as the carousels poll it each frame, in
// reference-canvas units. Input implements it; a null link is a pointer never pressed.
#include "platform/scene/Vector2.h"

class GameObject;

class IPointerInput {
 public:
  virtual ~IPointerInput() = default;
  virtual bool IsHeld() const = 0;
  // Went down during this frame (IsHeld is then true as well).
  virtual bool WasPressedThisFrame() const = 0;
  virtual Vector2 Position() const = 0;
  // Whether the press went to `area`: false when a dialog, a popup or the on-screen keyboard in
  // front of it took the press. A pointer that knows no screen (a test's) says true.
  virtual bool PressBeganOver(const GameObject& area) const {
    (void)area;
    return true;
  }
};
