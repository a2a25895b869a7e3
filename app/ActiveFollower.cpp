/*
 * Passes this component's enabling and disabling on to the follower's own active flag.
 */
#include "ActiveFollower.h"

#include "platform/scene/GameObject.h"

void ActiveFollower::OnEnable() {
  if (follower) follower->SetActive(true);
}

void ActiveFollower::OnDisable() {
  if (follower && !follower->isDestroyed()) follower->SetActive(false);
}
