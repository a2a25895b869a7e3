#pragma once
// A picture from Resources by name, tinted by `color`, or a plain colour when `sprite` is empty.
// fillAmount (0..1) draws that share of the picture from the left (timers, bars). An image
// catches taps (raycastTarget) so a panel blocks what lies behind it.
#include <string>

#include "platform/scene/Color.h"
#include "platform/scene/Component.h"

class Image : public Cloneable<Image> {
 public:
  std::string sprite;
  Color color = Color::white();
  float fillAmount = 1;
  bool preserveAspect = false;
  bool raycastTarget = true;

  float alpha() const { return color.a; }
  void SetAlpha(float alpha) { color.a = alpha; }
};
