/*
 * Runs once, at start: the unsafe height becomes an offset in canvas units, and only the top edge
 * of the rectangle moves.
 */
#include "screens/AlignToTop.h"

#include "platform/render/Screen.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"

float AlignToTop::UpperOffset(float canvasHeight) {
  float unsafePixels = static_cast<float>(Screen::height()) - Screen::safeArea().height;
  // The band is measured in screen pixels; the offset lives in the canvas's units.
  float unsafeCanvas = Screen::height() > 0 ? unsafePixels * canvasHeight / static_cast<float>(Screen::height()) : 0;
  // A screen 2400 pixels high with a safe height of 2280 and a canvas of 1920 gives 120 * 1920 /
  // 2400 = 96 units, so 960 - 48 = 912.
  return canvasHeight / 2 - unsafeCanvas / 2;
}

void AlignToTop::Start() {
  RectTransform* rect = _rectTransform ? _rectTransform : gameObject()->rectTransform();
  RectTransform* canvas = _canvasRectTransform;
  if (!canvas) {
    const GameObject* top = gameObject();
    while (top->parent()) top = top->parent();
    canvas = top->rectTransform();
  }
  if (!rect || !canvas) return;
  Vector2 offset = rect->offsetMax();
  rect->SetOffsetMax({offset.x, UpperOffset(canvas->size().y)});
}
