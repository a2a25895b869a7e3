/*
 * Works out a screen element's layout on demand from its anchors, pivot, sizeDelta and local
 * position; no result is cached. size() climbs the parents, rect() places that size around the
 * pivot, and the corners, bounds and hit test build on rect(). The offset setters change sizeDelta
 * and position together.
 */
#include "platform/scene/RectTransform.h"

#include <algorithm>

#include "platform/scene/GameObject.h"

Vector2 RectTransform::anchoredPosition() const { return transform().localPosition().xy(); }

void RectTransform::SetAnchoredPosition(Vector2 position) {
  Vector3 local = transform().localPosition();
  transform().SetLocalPosition({position.x, position.y, local.z});
}

void RectTransform::StretchToParent() {
  anchorMin = {0, 0};
  anchorMax = {1, 1};
  sizeDelta = {0, 0};
  SetAnchoredPosition({0, 0});
}

Vector2 RectTransform::size() const {
  const GameObject* parent = gameObject() ? gameObject()->parent() : nullptr;
  // A missing parent, or one without a RectTransform, counts as size zero, which leaves sizeDelta
  // alone as the size.
  Vector2 parentSize = parent && parent->rectTransform() ? parent->rectTransform()->size() : Vector2{};
  // Anchors 0..1 in a 1080 wide parent with sizeDelta -40 give 1040.
  return Vector2::Scale(anchorMax - anchorMin, parentSize) + sizeDelta;
}

// Adding the difference keeps the anchors' share: going from 1040 to 300 turns sizeDelta -40 into
// -780, and 1080 - 780 is 300.
void RectTransform::SetSize(Vector2 wanted) { sizeDelta = sizeDelta + (wanted - size()); }

Rect RectTransform::rect() const {
  Vector2 s = size();
  return {-pivot.x * s.x, -pivot.y * s.y, s.x, s.y};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition() - Vector2::Scale(sizeDelta, pivot); }

Vector2 RectTransform::offsetMax() const {
  return anchoredPosition() + Vector2::Scale(sizeDelta, Vector2::one() - pivot);
}

void RectTransform::SetOffsetMin(Vector2 offset) {
  Vector2 change = offset - offsetMin();
  sizeDelta -= change;
  // The pivot must move too, or the upper-right corner would shift. With pivot 0.5 and a change of
  // 10, sizeDelta drops by 10 and the position rises by 5.
  SetAnchoredPosition(anchoredPosition() + Vector2::Scale(change, Vector2::one() - pivot));
}

void RectTransform::SetOffsetMax(Vector2 offset) {
  Vector2 change = offset - offsetMax();
  sizeDelta += change;
  SetAnchoredPosition(anchoredPosition() + Vector2::Scale(change, pivot));
}

std::array<Vector2, 4> RectTransform::GetWorldCorners() const {
  Rect r = rect();
  Matrix2D m = transform().localToWorldMatrix();
  return {m.MultiplyPoint({r.xMin(), r.yMin()}), m.MultiplyPoint({r.xMin(), r.yMax()}),
          m.MultiplyPoint({r.xMax(), r.yMax()}), m.MultiplyPoint({r.xMax(), r.yMin()})};
}

Rect RectTransform::canvasRect() const {
  auto corners = GetWorldCorners();
  Vector2 lo = corners[0], hi = corners[0];
  for (const Vector2& c : corners) {
    lo = {std::min(lo.x, c.x), std::min(lo.y, c.y)};
    hi = {std::max(hi.x, c.x), std::max(hi.y, c.y)};
  }
  return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
}

bool RectTransform::ContainsCanvasPoint(Vector2 point) const {
  // Testing in local space takes rotation and scale into account, which canvasRect's bounds would
  // not.
  Vector2 local = transform().InverseTransformPoint(point);
  return rect().Contains(local);
}
