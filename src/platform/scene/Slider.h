#pragma once
// A horizontal value picker between minValue and maxValue, whole numbers when asked. Its handle
// (optional, a child element) stands where the value lies along the slider's width; a tap or a
// drag (the window's pointer) sets the value under the finger.
#include "platform/scene/Selectable.h"
#include "platform/scene/UIEvent.h"

class RectTransform;

class Slider : public Cloneable<Slider, Selectable> {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UIEvent<float> onValueChanged;
  // Moved (its anchors) to the value's place whenever the value is set.
  RectTransform* handleRect = nullptr;

  float value() const { return _value; }
  // Clamped to the range (and rounded when wholeNumbers); runs onValueChanged when it changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }
  // A tap sets the value where it falls along the slider's width.
  bool OnTap(Vector2 canvasPoint) override;
  // The finger dragged to a canvas point: the value follows it as a tap there would set it.
  bool OnDrag(Vector2 canvasPoint) { return OnTap(canvasPoint); }
  // Puts the handle at the value (after the range changed, say).
  void UpdateVisuals();
  void RemapReferences(const CloneMap& map) override;

 private:
  float Constrain(float value) const;
  float _value = 0;
};
