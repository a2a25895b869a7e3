#pragma once
// During Instantiate: which copied object stands for which original. References that point
// outside the copied subtree stay as they are.
#include <unordered_map>

#include "platform/scene/GameObject.h"

class CloneMap {
 public:
  void Add(const GameObject* original, GameObject* copy) { _objects[original] = copy; }

  GameObject* Remap(GameObject* original) const {
    auto it = _objects.find(original);
    return it == _objects.end() ? original : it->second;
  }
  // The component at the same place on the copied object.
  template <class T>
  T* RemapComponent(T* original) const {
    if (!original) return nullptr;
    GameObject* owner = original->gameObject();
    auto it = _objects.find(owner);
    if (it == _objects.end()) return original;
    const auto& from = owner->components();
    const auto& to = it->second->components();
    for (size_t i = 0; i < from.size() && i < to.size(); ++i)
      if (from[i].get() == original) return dynamic_cast<T*>(to[i].get());
    return original;
  }

 private:
  std::unordered_map<const GameObject*, GameObject*> _objects;
};
