#pragma once
// A tappable box on a world object (a card), centred on its pivot plus `offset`, `size` in the
// object's local units (its world scale applies). A tap calls OnMouseDown on the object's
// enabled behaviours.
#include "platform/scene/Component.h"
#include "platform/scene/Vector2.h"

class Collider2D : public Cloneable<Collider2D> {
 public:
  bool enabled = true;
  Vector2 size{1, 1};
  Vector2 offset;

  bool ContainsWorldPoint(Vector2 worldPoint) const;
  // Runs OnMouseDown when enabled and active; returns whether it did.
  bool Tap();
};
