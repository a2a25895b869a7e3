#include "platform/scene/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"

float Slider::Constrain(float v) const {
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  float constrained = Constrain(v);
  if (constrained == _value) return;
  _value = constrained;
  onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float v) { _value = Constrain(v); }

float Slider::normalizedValue() const {
  if (maxValue == minValue) return 0;
  return (_value - minValue) / (maxValue - minValue);
}

bool Slider::OnTap(Vector2 canvasPoint) {
  if (!IsInteractable()) return false;
  const RectTransform* rect = gameObject()->rectTransform();
  if (!rect) return false;
  Rect r = rect->rect();
  Vector2 local = transform().InverseTransformPoint(canvasPoint);
  float t = r.width > 0 ? std::clamp((local.x - r.xMin()) / r.width, 0.0f, 1.0f) : 0.0f;
  SetNormalizedValue(t);
  return true;
}
