#pragma once
// Fades and locks a whole screen subtree: alpha multiplies into every element below; with
// interactable off nothing below reacts; with blocksRaycasts off taps pass through it.
#include "platform/scene/Component.h"

class GameObject;

class CanvasGroup : public Cloneable<CanvasGroup> {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;

  // The product of the alphas of the groups on this object and above.
  static float EffectiveAlpha(const GameObject& object);
  static bool AllowsInteraction(const GameObject& object);
  static bool AllowsRaycasts(const GameObject& object);
};
