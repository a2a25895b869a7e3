#pragma once
// Keeps a screen element below the unsafe band at the top of the screen (a notch, a status bar):
// when it starts, the element's upper offset becomes half its canvas's height less half of the
// screen's unsafe height (Screen::safeArea), the band converted to canvas units.
#include "platform/scene/Behaviour.h"

class RectTransform;

class AlignToTop : public Cloneable<AlignToTop, Behaviour> {
 public:
  // Null: this object's own rectangle, and the canvas at the top of its tree.
  RectTransform* _rectTransform = nullptr;
  RectTransform* _canvasRectTransform = nullptr;

  // The upper offset for a canvas of that height on the current screen.
  static float UpperOffset(float canvasHeight);

 protected:
  void Start() override;
};
