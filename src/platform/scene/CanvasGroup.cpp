/*
 * Each query walks from the object up to its root and combines the first CanvasGroup found on each
 * level, so one locking ancestor is enough to refuse.
 */
#include "platform/scene/CanvasGroup.h"

#include "platform/scene/GameObject.h"

float CanvasGroup::EffectiveAlpha(const GameObject& object) {
  // Groups of 0.5 and 0.4 on the path give 0.2; no group gives 1.
  float alpha = 1;
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* group = o->GetComponent<CanvasGroup>()) alpha *= group->alpha;
  return alpha;
}

bool CanvasGroup::AllowsInteraction(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* group = o->GetComponent<CanvasGroup>(); group && !group->interactable) return false;
  return true;
}

bool CanvasGroup::AllowsRaycasts(const GameObject& object) {
  for (const GameObject* o = &object; o; o = o->parent())
    if (auto* group = o->GetComponent<CanvasGroup>(); group && !group->blocksRaycasts) return false;
  return true;
}
