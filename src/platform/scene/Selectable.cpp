/*
 * Decides whether an element may react at this moment; a component without a game object is not
 * interactable.
 */
#include "platform/scene/Selectable.h"

#include "platform/scene/CanvasGroup.h"
#include "platform/scene/GameObject.h"

bool Selectable::IsInteractable() const {
  return interactable && gameObject() && gameObject()->activeInHierarchy() && CanvasGroup::AllowsInteraction(*gameObject());
}
