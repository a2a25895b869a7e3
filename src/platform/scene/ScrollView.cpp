/*
 * Scrolls by moving the content's local position and keeps no scroll state of its own. Measure
 * derives range and position from the current layout each time, and the getters and setters
 * convert between those and normalized values.
 */
#include "platform/scene/ScrollView.h"

#include <algorithm>

#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"

ScrollView::Extent ScrollView::Measure() const {
  const RectTransform* view = gameObject() ? gameObject()->rectTransform() : nullptr;
  const RectTransform* inner = content ? content->rectTransform() : nullptr;
  if (!view || !inner) return {};
  Rect v = view->rect();
  Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
  for (Vector2 corner : inner->GetWorldCorners()) {
    // Corners are compared in the viewport's local space, so the content's own scale and rotation
    // count.
    Vector2 local = transform().InverseTransformPoint(corner);
    lo = {std::min(lo.x, local.x), std::min(lo.y, local.y)};
    hi = {std::max(hi.x, local.x), std::max(hi.y, local.y)};
  }
  Extent e;
  e.range = {std::max(0.0f, (hi.x - lo.x) - v.width), std::max(0.0f, (hi.y - lo.y) - v.height)};
  // A 1000 high content in a 400 high view has a range of 600; with its top 150 above the view's
  // top the position is 150, a normalized y of 0.75.
  e.position = {v.xMin() - lo.x, hi.y - v.yMax()};
  return e;
}

Vector2 ScrollView::normalizedPosition() const {
  Extent e = Measure();
  float x = e.range.x > 0 ? std::clamp(e.position.x / e.range.x, 0.0f, 1.0f) : 0.0f;
  // Content that fits has no range; reporting the top (and left) avoids dividing by zero.
  float y = e.range.y > 0 ? 1.0f - std::clamp(e.position.y / e.range.y, 0.0f, 1.0f) : 1.0f;
  return {x, y};
}

void ScrollView::SetNormalizedPosition(Vector2 wanted) {
  if (!content) return;
  Extent e = Measure();
  Vector2 target{std::clamp(wanted.x, 0.0f, 1.0f) * e.range.x, (1.0f - std::clamp(wanted.y, 0.0f, 1.0f)) * e.range.y};
  Vector3 local = content->transform().localPosition();
  // Moving the content left shows more of its right side; moving it up shows more of its bottom.
  if (horizontal) local.x -= target.x - e.position.x;
  // Only the difference from the current position is applied, so the content's anchors and pivot
  // need not be known.
  if (vertical) local.y += target.y - e.position.y;
  content->transform().SetLocalPosition(local);
}

void ScrollView::ScrollBy(Vector2 canvasDelta) {
  if (!content) return;
  Vector3 local = content->transform().localPosition();
  if (horizontal) local.x += canvasDelta.x;
  if (vertical) local.y += canvasDelta.y;
  content->transform().SetLocalPosition(local);
  // The getter clamps and the setter applies: 700 scrolled in a range of 600 reads as y 0 and is
  // moved back by 100.
  SetNormalizedPosition(normalizedPosition());  // back inside the content's extent
}

void ScrollView::RemapReferences(const CloneMap& map) { content = map.Remap(content); }
