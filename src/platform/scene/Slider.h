#pragma once
// A horizontal value picker between minValue and maxValue, whole numbers when asked.
#include "platform/scene/Selectable.h"
#include "platform/scene/UIEvent.h"

class Slider : public Cloneable<Slider, Selectable> {
 public:
  float minValue = 0;
  float maxValue = 1;
  bool wholeNumbers = false;
  UIEvent<float> onValueChanged;

  float value() const { return _value; }
  // Clamped to the range (and rounded when wholeNumbers); runs onValueChanged when it changes.
  void SetValue(float value);
  void SetValueWithoutNotify(float value);
  float normalizedValue() const;
  void SetNormalizedValue(float t) { SetValue(minValue + (maxValue - minValue) * t); }
  // A tap sets the value where it falls along the slider's width.
  bool OnTap(Vector2 canvasPoint) override;

 private:
  float Constrain(float value) const;
  float _value = 0;
};
