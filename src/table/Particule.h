#pragma once
// A decorative particle: drifts towards a random position and scale, and picks a new target once
// it comes within 1 unit of the old one.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Vector3.h"

class Particule : public Cloneable<Particule, Behaviour> {
 public:
  float speed = 0.1f;

  const Vector3& NewPosition() const { return _newPosition; }
  const Vector3& NewScale() const { return _newScale; }

 protected:
  void Start() override;
  void Update() override;

 private:
  void PickTarget();

  Vector3 _newPosition;
  Vector3 _newScale;
  Transform* _transform = nullptr;
};
