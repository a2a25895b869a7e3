/*
 * Gathers the effects that want the frame by walking the scene depth first from each root.
 */
#include "platform/render/IFrameEffect.h"

#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

namespace {

void Collect(GameObject& object, std::vector<IFrameEffect*>& out) {
  // Returning before both loops drops the object's own effects and its whole subtree.
  if (!object.activeSelf() || object.isDestroyed()) return;
  for (const auto& component : object.components())
    if (auto* effect = dynamic_cast<IFrameEffect*>(component.get()); effect && effect->WantsFrame()) out.push_back(effect);
  for (int i = 0; i < object.childCount(); ++i) Collect(*object.GetChild(i), out);
}

}  // namespace

std::vector<IFrameEffect*> IFrameEffect::Active() {
  std::vector<IFrameEffect*> found;
  for (const auto& root : Scene::roots()) Collect(*root, found);
  return found;
}
