#pragma once
// A picture drawn on a world object (a card): `size` in the object's local units, centred on its
// pivot. It shows `sprite` while its world y angle is between 90 and 270 degrees (turned to the
// viewer), else `backSprite` (when set); a card at 0 shows its back, at 180 its face.
#include <string>

#include "platform/scene/Color.h"
#include "platform/scene/Component.h"
#include "platform/scene/Vector2.h"

class SpriteRenderer : public Cloneable<SpriteRenderer> {
 public:
  std::string sprite;
  std::string backSprite;
  Color color = Color::white();
  Vector2 size{1, 1};

  // Whether the face (`sprite`) is the side turned to the viewer.
  bool ShowsFace() const;
  const std::string& visibleSprite() const { return ShowsFace() || backSprite.empty() ? sprite : backSprite; }
};
