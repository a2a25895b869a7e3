#pragma once
// A viewport (this element's rectangle) over a larger `content` child. Normalized positions as
// in players' engines: vertical 1 shows the top of the content, 0 its bottom; horizontal 0 shows
// its left edge, 1 its right. Scrolling moves the content's local position.
#include "platform/scene/Component.h"
#include "platform/scene/Vector2.h"

class GameObject;

class ScrollView : public Cloneable<ScrollView> {
 public:
  GameObject* content = nullptr;
  bool horizontal = false;
  bool vertical = true;

  Vector2 normalizedPosition() const;
  void SetNormalizedPosition(Vector2 position);
  float verticalNormalizedPosition() const { return normalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
  float horizontalNormalizedPosition() const { return normalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
  // A drag by a canvas distance (content follows the finger), clamped to the content's extent.
  void ScrollBy(Vector2 canvasDelta);

  void RemapReferences(const CloneMap& map) override;

 private:
  struct Extent {
    Vector2 range;     // how far the content can move on each axis
    Vector2 position;  // how far it has moved from its left / top resting place
  };
  Extent Measure() const;
};
