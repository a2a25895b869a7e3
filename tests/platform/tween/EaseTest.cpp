/*
 * Compares easing curves with values worked out by hand, then checks that they run from 0 to 1.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

namespace {

struct Point {
  Ease ease;
  // For Flash this is the number of flashes.
  float overshoot;
  float t;
  float expected;
};

TEST(Ease, CurvesPassThroughTheirKnownPoints) {
  // Examples: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and OutExpo is 1 - 2^-5 = 1 - 1/32.
  const Point points[] = {
      {Ease::Linear, kDefaultOvershoot, 0.5f, 0.5f},
      {Ease::OutSine, kDefaultOvershoot, 0.5f, std::sqrt(0.5f)},
      {Ease::InOutSine, kDefaultOvershoot, 0.25f, (1 - std::sqrt(0.5f)) / 2},
      {Ease::InOutSine, kDefaultOvershoot, 0.5f, 0.5f},
      {Ease::OutQuad, kDefaultOvershoot, 0.5f, 0.75f},
      {Ease::OutExpo, kDefaultOvershoot, 0.5f, 1 - 1 / 32.0f},
      {Ease::OutBack, kDefaultOvershoot, 0.5f, 1.0876975f},  // past the target, then back
      {Ease::Flash, kDefaultOvershoot, 0.3f, 0.3f},           // one flash: a straight move
      {Ease::Flash, 2, 0.25f, 0.5f},
      {Ease::Flash, 2, 0.5f, 1.0f},
      {Ease::Flash, 2, 0.75f, 0.5f},
      {Ease::Flash, 2, 1.0f, 0.0f},  // an even count ends where it began
      {Ease::Flash, 3, 1.0f, 1.0f},
  };
  for (const Point& p : points)
    EXPECT_NEAR(EaseValue(p.ease, p.t, p.overshoot), p.expected, 1e-5f)
        << "ease " << static_cast<int>(p.ease) << " at " << p.t;
}

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
  // Walks the enum by number, so Flash must stay last: a curve added after it would be skipped.
  // With no overshoot passed, Flash ends at 1 too.
  for (int e = 0; e <= static_cast<int>(Ease::Flash); ++e) {
    auto ease = static_cast<Ease>(e);
    EXPECT_FLOAT_EQ(EaseValue(ease, 0), 0) << e;
    EXPECT_FLOAT_EQ(EaseValue(ease, 1), 1) << e;
  }
}

}  // namespace
