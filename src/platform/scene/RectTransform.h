#pragma once
// The rectangle of a screen element in the 1080×1920 reference canvas (origin at the lower-left
// corner, y up), laid out as in players' engines: anchors are fractions of the parent's
// rectangle, the pivot a fraction of this one; the anchored position is the transform's local
// x, y (so move tweens move screen elements), the offset of the pivot from the anchor point.
// With both anchors at one point (the default, the parent's centre) sizeDelta is the size.
#include <array>

#include "platform/scene/Component.h"
#include "platform/scene/Rect.h"
#include "platform/scene/Vector2.h"

class RectTransform : public Cloneable<RectTransform> {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};

  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);
  // Stretches to fill the parent (anchors 0..1, no offsets).
  void StretchToParent();
  // Size as laid out in the parent, before any scale.
  Vector2 size() const;
  // The size along the anchors' span, for point anchors simply sizeDelta.
  void SetSize(Vector2 size);
  // The rectangle in local space: the pivot at the origin.
  Rect rect() const;
  // Distances of the lower-left and upper-right corners from their anchors (upwards positive).
  Vector2 offsetMin() const;
  Vector2 offsetMax() const;
  void SetOffsetMin(Vector2 offset);
  void SetOffsetMax(Vector2 offset);

  // Canvas corners: lower-left, upper-left, upper-right, lower-right (scale and rotation applied).
  std::array<Vector2, 4> GetWorldCorners() const;
  // The axis-aligned bounds of the corners in the canvas.
  Rect canvasRect() const;
  bool ContainsCanvasPoint(Vector2 point) const;
};
