#pragma once
// Easing curves: the share of the way (0 at the start, 1 at the end, beyond for overshoots)
// reached at time fraction t in [0, 1]. Penner's formulas, as players' engines use them.
// OutQuad is the default of every tween, as in players' engines.

enum class Ease : unsigned char {
  Linear,
  InSine, OutSine, InOutSine,
  InQuad, OutQuad, InOutQuad,
  InCubic, OutCubic, InOutCubic,
  InExpo, OutExpo, InOutExpo,
  InBack, OutBack, InOutBack,
  // Back and forth `overshoot` times (whole number, at least 1), linearly: an odd count ends at
  // the target, an even one at the start; with the default of 1 it is a plain linear move.
  Flash,
};

constexpr float kDefaultOvershoot = 1.70158f;

// `overshoot`: how far the Back curves go past the target; for Flash the number of flashes.
float EaseValue(Ease ease, float t, float overshoot = kDefaultOvershoot);

// The curve of an ease, as a function: tweens pick theirs once instead of on every step.
using EaseFunction = float (*)(float t, float overshoot);
EaseFunction EaseFunctionOf(Ease ease);
