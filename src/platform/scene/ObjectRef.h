#pragma once
// A pointer to a GameObject or one of its components that knows when the object has been freed:
// tweens, tasks and callbacks hold one instead of a raw pointer.
#include <memory>
#include <type_traits>

#include "platform/scene/GameObject.h"

template <class T>
class ObjectRef {
 public:
  ObjectRef() = default;
  ObjectRef(T* object) : _object(object) {
    if (!object) return;
    if constexpr (std::is_base_of_v<GameObject, T>) _life = object->lifeToken();
    else _life = object->gameObject() ? object->gameObject()->lifeToken() : std::weak_ptr<const void>();
  }

  // Null once the object has been freed (at the end of the frame it was destroyed in).
  T* get() const { return _life.expired() ? nullptr : _object; }
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool expired() const { return _life.expired(); }

 private:
  T* _object = nullptr;
  std::weak_ptr<const void> _life;
};
