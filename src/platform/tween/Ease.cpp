/*
 * Turns a fraction of elapsed time into eased progress. The raw curves share one signature, and
 * the Curve template wraps each of them except Flash to pin the values at and beyond the ends, so
 * the formulas only have to hold strictly between 0 and 1. EaseFunctionOf hands out the wrapped
 * curve as a plain function pointer that a caller can keep; nothing here holds state.
 */
#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

float Flash(float t, float overshoot) {
  // The fraction is dropped, so the default overshoot of 1.70158 gives one flash, and values below
  // 1 are raised to one.
  int flashes = std::max(1, static_cast<int>(overshoot));
  float scaled = t * static_cast<float>(flashes);
  // At t = 1 the scaled time equals the number of flashes, and the cap keeps it in the last step:
  // with 2 flashes that is step 1, within 1, result 0.
  int step = std::min(static_cast<int>(scaled), flashes - 1);
  float within = scaled - static_cast<float>(step);
  // Even steps go out, odd steps come back.
  return step % 2 == 0 ? within : 1.0f - within;
}

// Each curve between its ends; the ends themselves are exact (see Curve).
float Linear(float t, float) { return t; }
float InSine(float t, float) { return 1.0f - std::cos(t * kPi / 2); }
float OutSine(float t, float) { return std::sin(t * kPi / 2); }
float InOutSine(float t, float) { return -(std::cos(kPi * t) - 1.0f) / 2; }
float InQuad(float t, float) { return t * t; }
float OutQuad(float t, float) { return -t * (t - 2.0f); }
float InOutQuad(float t, float) { return t < 0.5f ? 2 * t * t : -1.0f + (4.0f - 2.0f * t) * t; }
float InCubic(float t, float) { return t * t * t; }
float OutCubic(float t, float) {
  float u = t - 1.0f;
  return u * u * u + 1.0f;
}
float InOutCubic(float t, float) {
  if (t < 0.5f) return 4 * t * t * t;
  float u = 2 * t - 2;
  return 0.5f * u * u * u + 1.0f;
}
// At t = 0 this formula gives 2^-10, about 0.001, instead of 0; Curve supplies the exact end.
float InExpo(float t, float) { return std::pow(2.0f, 10.0f * (t - 1.0f)); }
float OutExpo(float t, float) { return 1.0f - std::pow(2.0f, -10.0f * t); }
float InOutExpo(float t, float) {
  return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f) : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
}
// For a positive s the bracket is negative while t is below s / (s + 1), which pulls the value
// under 0: t = 0.3 with the default s gives about -0.08.
float InBack(float t, float s) { return t * t * ((s + 1) * t - s); }
float OutBack(float t, float s) {
  float u = t - 1.0f;
  return u * u * ((s + 1) * u + s) + 1.0f;
}
float InOutBack(float t, float s) {
  float k = s * 1.525f;
  if (t < 0.5f) {
    float u = 2 * t;
    return 0.5f * (u * u * ((k + 1) * u - k));
  }
  float u = 2 * t - 2;
  return 0.5f * (u * u * ((k + 1) * u + k) + 2);
}

// 0 at or before the start, 1 at or after the end, the curve in between.
template <float (*Between)(float, float)>
float Curve(float t, float s) {
  if (t <= 0) return 0.0f;
  if (t >= 1) return 1.0f;
  return Between(t, s);
}

// Flash ends where its last flash does, not always at 1.
float FlashCurve(float t, float s) {
  if (t <= 0) return 0.0f;
  return Flash(std::min(t, 1.0f), s);
}

}  // namespace

// A value that matches no case falls back to the linear curve, so the result is never null.
EaseFunction EaseFunctionOf(Ease ease) {
  switch (ease) {
    case Ease::Linear: return Curve<Linear>;
    case Ease::InSine: return Curve<InSine>;
    case Ease::OutSine: return Curve<OutSine>;
    case Ease::InOutSine: return Curve<InOutSine>;
    case Ease::InQuad: return Curve<InQuad>;
    case Ease::OutQuad: return Curve<OutQuad>;
    case Ease::InOutQuad: return Curve<InOutQuad>;
    case Ease::InCubic: return Curve<InCubic>;
    case Ease::OutCubic: return Curve<OutCubic>;
    case Ease::InOutCubic: return Curve<InOutCubic>;
    case Ease::InExpo: return Curve<InExpo>;
    case Ease::OutExpo: return Curve<OutExpo>;
    case Ease::InOutExpo: return Curve<InOutExpo>;
    case Ease::InBack: return Curve<InBack>;
    case Ease::OutBack: return Curve<OutBack>;
    case Ease::InOutBack: return Curve<InOutBack>;
    case Ease::Flash: return FlashCurve;
  }
  return Curve<Linear>;
}

float EaseValue(Ease ease, float t, float s) { return EaseFunctionOf(ease)(t, s); }
