#pragma once
// Keeps another object shown exactly while this one is active in the scene: the world part of
// the table (backgrounds and cards) follows the table's canvas.
#include "platform/scene/Behaviour.h"

class GameObject;

class ActiveFollower : public Behaviour {
 public:
  GameObject* follower = nullptr;

 protected:
  void OnEnable() override;
  void OnDisable() override;
};
