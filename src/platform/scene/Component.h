#pragma once
// What a GameObject carries. Components are owned by their object and die with it; a component
// that must survive Instantiate overrides Clone (Cloneable<T> does it with the copy constructor).
#include <memory>

class GameObject;
class Transform;
class CloneMap;

class Component {
 public:
  virtual ~Component() = default;
  Component& operator=(const Component&) = delete;

  GameObject* gameObject() const { return _gameObject; }
  Transform& transform() const;

  // A copy for Instantiate, not yet attached; null means "this type cannot be copied".
  virtual std::unique_ptr<Component> Clone() const { return nullptr; }
  // After Instantiate copied a subtree: point fields that referred into the original subtree
  // at the copy's objects instead (a Toggle's checkmark, a ScrollView's content).
  virtual void RemapReferences(const CloneMap&) {}

 protected:
  Component() = default;
  // A copy belongs to no object until Instantiate attaches it.
  Component(const Component&) : _gameObject(nullptr) {}

 private:
  friend class GameObject;
  GameObject* _gameObject = nullptr;
};

// Gives a component type its Clone through the copy constructor:
//   class Card : public Cloneable<Card, Behaviour> { ... };
template <class Derived, class Base = Component>
class Cloneable : public Base {
 public:
  using Base::Base;
  std::unique_ptr<Component> Clone() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};
