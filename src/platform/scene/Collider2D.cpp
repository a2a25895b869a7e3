/*
 * Tests points against a box in local space and passes a tap to the object's live behaviours.
 */
#include "platform/scene/Collider2D.h"

#include <cmath>

#include "platform/scene/Behaviour.h"
#include "platform/scene/GameObject.h"

bool Collider2D::ContainsWorldPoint(Vector2 worldPoint) const {
  // With size 1 by 1 and no offset, local x and y from -0.5 to 0.5 hit, edges included.
  Vector2 local = transform().InverseTransformPoint(worldPoint) - offset;
  return std::fabs(local.x) <= size.x / 2 && std::fabs(local.y) <= size.y / 2;
}

bool Collider2D::Tap() {
  GameObject* object = gameObject();
  if (!enabled || !object || !object->activeInHierarchy()) return false;
  bool reacted = false;
  // Index loop: a handler may add components.
  for (size_t i = 0; i < object->components().size(); ++i) {
    auto* behaviour = dynamic_cast<Behaviour*>(object->components()[i].get());
    // Checked per turn, so a behaviour that an earlier handler disabled is skipped.
    if (behaviour && behaviour->isActiveAndEnabled()) {
      behaviour->OnMouseDown();
      reacted = true;
    }
  }
  return reacted;
}
