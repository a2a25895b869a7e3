/*
 * Moves and scales its object by a fraction of the remaining way each frame, so it slows down as
 * it nears its target.
 */
#include "table/Particule.h"

#include <algorithm>
#include <random>

#include "platform/loop/Time.h"
#include "platform/scene/GameObject.h"

namespace {
float RandomReal(float from, float to) {
  static std::mt19937 random{std::random_device{}()};
  return std::uniform_real_distribution<float>(from, to)(random);
}
}  // namespace

void Particule::Start() {
  _transform = &transform();
  PickTarget();
}

void Particule::PickTarget() {
  _newPosition = {RandomReal(-4, 4), RandomReal(-4, 4), 0};
  float s = RandomReal(0.5f, 2);
  _newScale = {s, s, 0};
}

void Particule::Update() {
  if (!_transform) return;
  Vector3 position = _transform->localPosition();
  if ((position.xy() - _newPosition.xy()).magnitude() < 1) PickTarget();
  // With speed 0.1 and a frame of 0.02 seconds the step is 0.002. The upper limit of 1 keeps a
  // very long frame from overshooting the target.
  float step = std::clamp(Time::deltaTime() * speed, 0.0f, 1.0f);
  _transform->SetLocalPosition(Vector3::Lerp(position, _newPosition, step));
  _transform->SetLocalScale(Vector3::Lerp(_transform->localScale(), _newScale, step));
}
