/*
 * Keeps a value within its range and the handle in step with it. Taps and drags become a fraction
 * of the width, which passes through SetValue and so through Constrain.
 */
#include "platform/scene/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"

float Slider::Constrain(float v) const {
  // std::clamp needs ordered bounds, so a reversed range such as 10 to 0 is sorted first.
  float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
  v = std::clamp(v, lo, hi);
  return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  float constrained = Constrain(v);
  // Compared after constraining: with whole numbers, moving from 2.1 to 2.3 stays at 2 and raises
  // no event.
  bool changed = constrained != _value;
  _value = constrained;
  // The handle moves before the listeners run, so they see it in its new place.
  UpdateVisuals();
  if (changed) onValueChanged.Invoke(_value);
}

void Slider::SetValueWithoutNotify(float v) {
  _value = Constrain(v);
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  if (!handleRect) return;
  // The range may have changed since the value was set, which can put the fraction outside 0..1.
  float t = std::clamp(normalizedValue(), 0.0f, 1.0f);
  handleRect->anchorMin.x = handleRect->anchorMax.x = t;
  handleRect->SetAnchoredPosition({0, handleRect->anchoredPosition().y});
}

void Slider::RemapReferences(const CloneMap& map) { handleRect = map.RemapComponent(handleRect); }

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
  // With width 200 and a centred pivot, local x 50 gives (50 + 100) / 200 = 0.75.
  float t = r.width > 0 ? std::clamp((local.x - r.xMin()) / r.width, 0.0f, 1.0f) : 0.0f;
  SetNormalizedValue(t);
  return true;
}
