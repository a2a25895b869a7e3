#include "platform/tween/Ease.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kPi = 3.14159265358979f;

float Flash(float t, float overshoot) {
  int flashes = std::max(1, static_cast<int>(overshoot));
  float scaled = t * static_cast<float>(flashes);
  int step = std::min(static_cast<int>(scaled), flashes - 1);
  float within = scaled - static_cast<float>(step);
  // Even steps go out, odd steps come back.
  return step % 2 == 0 ? within : 1.0f - within;
}

}  // namespace

float EaseValue(Ease ease, float t, float s) {
  if (t <= 0) return 0.0f;
  if (t >= 1) return ease == Ease::Flash ? Flash(1.0f, s) : 1.0f;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1.0f) / 2;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return -t * (t - 2.0f);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1.0f + (4.0f - 2.0f * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = t - 1.0f; return u * u * u + 1.0f; }
    case Ease::InOutCubic: {
      if (t < 0.5f) return 4 * t * t * t;
      float u = 2 * t - 2;
      return 0.5f * u * u * u + 1.0f;
    }
    case Ease::InExpo: return std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
      return t < 0.5f ? 0.5f * std::pow(2.0f, 20.0f * t - 10.0f) : 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    case Ease::InBack: return t * t * ((s + 1) * t - s);
    case Ease::OutBack: { float u = t - 1.0f; return u * u * ((s + 1) * u + s) + 1.0f; }
    case Ease::InOutBack: {
      float k = s * 1.525f;
      if (t < 0.5f) { float u = 2 * t; return 0.5f * (u * u * ((k + 1) * u - k)); }
      float u = 2 * t - 2;
      return 0.5f * (u * u * ((k + 1) * u + k) + 2);
    }
    case Ease::Flash: return Flash(t, s);
  }
  return t;
}
