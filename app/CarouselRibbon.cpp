/*
 * Each frame the ribbon and its name take their alpha from how far this object's centre lies from
 * the canvas middle.
 */
#include "CarouselRibbon.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Text.h"

namespace {
constexpr float kCanvasMiddle = 540;  // of the 1080-wide canvas
}  // namespace

float CarouselRibbon::Opacity(float offset) {
  // An offset of 260 on either side gives 1 - 200 / 400 = 0.5; from 460 outwards the result stays
  // 0.
  return std::clamp(1 - (std::fabs(offset) - kFullWithin) / kFadeOver, 0.0f, 1.0f);
}

void CarouselRibbon::Update() {
  RectTransform* rect = gameObject()->rectTransform();
  if (!rect) return;
  Rect r = rect->canvasRect();
  float alpha = Opacity(r.x + r.width / 2 - kCanvasMiddle);
  if (ribbon && ribbon->color.a != alpha) ribbon->color = ribbon->color.WithAlpha(alpha);
  if (name && name->color.a != alpha) name->color = name->color.WithAlpha(alpha);
}
