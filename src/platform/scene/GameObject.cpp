/*
 * Builds, copies, activates and destroys the object tree and keeps behaviours in step with it.
 * Creation and Instantiate hang an object under its owner, a parent or the scene's root list;
 * _inScene then decides whether its behaviours are registered and woken. Activation and
 * destruction change flags first and then run SyncSubtree, where each behaviour compares its state
 * with activeInHierarchy. Copying has a fixed order: CloneTree, RemapTree, placing, EnterScene,
 * SyncSubtree.
 */
#include "platform/scene/GameObject.h"

#include <algorithm>
#include <cstdio>
#include <typeinfo>

#include "platform/scene/Behaviour.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/InputField.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"

Transform& Component::transform() const { return _gameObject->transform(); }

GameObject::GameObject(std::string name) : _name(std::move(name)) {}

// Components are popped one by one because vector::clear promises no order among its elements.
GameObject::~GameObject() {
  // Children first, then components in reverse order of addition.
  _children.clear();
  while (!_components.empty()) _components.pop_back();
}

GameObject* GameObject::Create(std::string name, GameObject* parent) {
  std::unique_ptr<GameObject> object(new GameObject(std::move(name)));
  GameObject* raw = object.get();
  if (parent && parent->_destroyed) raw->_destroyed = true;  // goes with its parent at the end of the frame
  // Under a template the new object stays out of the scene too, so behaviours added to it are
  // neither registered nor woken.
  if (parent && !parent->_inScene) {
    parent->AdoptChild(std::move(object));
    return raw;
  }
  Scene& scene = Scene::Instance();
  raw->_inScene = true;
  if (parent) parent->AdoptChild(std::move(object));
  else scene._roots.push_back(std::move(object));
  return raw;
}

std::unique_ptr<GameObject> GameObject::CreateTemplate(std::string name) {
  return std::unique_ptr<GameObject>(new GameObject(std::move(name)));
}

bool GameObject::activeInHierarchy() const {
  for (const GameObject* o = this; o; o = o->_parent)
    if (!o->_activeSelf || o->_destroyed) return false;
  return _inScene;
}

void GameObject::SetActive(bool active) {
  if (_activeSelf == active) return;
  // Compared before and after, because flipping the flag under an inactive parent changes nothing
  // in effect and needs no lifecycle calls.
  bool was = activeInHierarchy();
  _activeSelf = active;
  if (was != activeInHierarchy()) SyncSubtree();
}

GameObject* GameObject::GetChild(int index) const {
  if (index < 0 || index >= childCount()) return nullptr;
  return _children[index].get();
}

// Takes one name per turn and descends into the first live child that matches, without
// backtracking: with two children named "A", "A/B" searches only the first. Empty segments are
// skipped, so "A//B" equals "A/B", and a path with no names at all gives null.
GameObject* GameObject::Find(std::string_view path) const {
  const GameObject* current = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    if (head.empty()) continue;
    const GameObject* next = nullptr;
    for (const auto& child : current->_children)
      if (!child->_destroyed && child->_name == head) {
        next = child.get();
        break;
      }
    if (!next) return nullptr;
    current = next;
  }
  return current == this ? nullptr : const_cast<GameObject*>(current);
}

std::string GameObject::path() const {
  return _parent ? _parent->path() + "/" + _name : _name;
}

void GameObject::AttachComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  // The owner must be set before Sync, which dereferences gameObject().
  raw->_gameObject = this;
  if (auto* rect = dynamic_cast<RectTransform*>(raw); rect && !_rectTransform) _rectTransform = rect;
  // Stored before Sync runs, so GetComponent already finds the component from within its own
  // Awake.
  _components.push_back(std::move(component));
  if (auto* behaviour = dynamic_cast<Behaviour*>(raw); behaviour && _inScene) {
    Scene::Instance().Register(behaviour);
    behaviour->Sync();
  }
}

void GameObject::CollectSubtree(std::vector<GameObject*>& out) {
  out.push_back(this);
  for (auto& child : _children) child->CollectSubtree(out);
}

void GameObject::SyncSubtree() {
  // Lifecycle calls may change the tree; objects stay allocated until the end of the frame, so
  // the collected pointers stay valid.
  std::vector<GameObject*> objects;
  // Parents come before their children here, so a parent's behaviours wake first. Objects added by
  // a callback are not in this list.
  CollectSubtree(objects);
  for (GameObject* object : objects) {
    // The size is read again on each turn, since a callback may add components and reallocate the
    // vector.
    for (size_t i = 0; i < object->_components.size(); ++i)
      if (auto* behaviour = dynamic_cast<Behaviour*>(object->_components[i].get())) behaviour->Sync();
  }
}

// Marks and registers the whole subtree without any lifecycle call. Spawn runs SyncSubtree
// afterwards, so the first Awake already finds every copied object in the scene.
void GameObject::EnterScene() {
  std::vector<GameObject*> objects;
  CollectSubtree(objects);
  Scene& scene = Scene::Instance();
  for (GameObject* object : objects) {
    object->_inScene = true;
    for (auto& component : object->_components)
      if (auto* behaviour = dynamic_cast<Behaviour*>(component.get())) scene.Register(behaviour);
  }
}

std::unique_ptr<GameObject> GameObject::DetachFromParent() {
  auto& siblings = _parent ? _parent->_children : Scene::Instance()._roots;
  auto it = std::find_if(siblings.begin(), siblings.end(), [this](const auto& p) { return p.get() == this; });
  if (it == siblings.end()) return nullptr;
  // Ownership is taken out before the erase, which would otherwise destroy this object.
  std::unique_ptr<GameObject> self = std::move(*it);
  siblings.erase(it);
  _parent = nullptr;
  return self;
}

void GameObject::AdoptChild(std::unique_ptr<GameObject> child, int index) {
  child->_parent = this;
  // The default -1 appends, as does an index past the end; 0 puts the child first in drawing
  // order.
  if (index < 0 || index > childCount()) _children.push_back(std::move(child));
  else _children.insert(_children.begin() + index, std::move(child));
}

std::unique_ptr<GameObject> GameObject::CloneTree(CloneMap& map) const {
  std::unique_ptr<GameObject> copy(new GameObject(_name));
  // Recorded for every copied object, so RemapTree can translate references from original to copy.
  map.Add(this, copy.get());
  copy->_activeSelf = _activeSelf;
  copy->_transform._localPosition = _transform._localPosition;
  copy->_transform._localEulerAngles = _transform._localEulerAngles;
  copy->_transform._localScale = _transform._localScale;
  for (const auto& component : _components) {
    std::unique_ptr<Component> clone = component->Clone();
    if (!clone) {
      const Component& original = *component;
      std::fprintf(stderr, "Instantiate: a component (%s) of %s cannot be copied and is left out\n",
                   typeid(original).name(), _name.c_str());
      continue;
    }
    clone->_gameObject = copy.get();
    if (auto* rect = dynamic_cast<RectTransform*>(clone.get()); rect && !copy->_rectTransform)
      copy->_rectTransform = rect;
    copy->_components.push_back(std::move(clone));
  }
  for (const auto& child : _children) {
    // A child awaiting its release at the end of the frame is not carried into the copy.
    if (child->_destroyed) continue;
    copy->AdoptChild(child->CloneTree(map));
  }
  return copy;
}

void GameObject::RemapTree(const CloneMap& map) {
  for (auto& component : _components) component->RemapReferences(map);
  for (auto& child : _children) child->RemapTree(map);
}

GameObject* GameObject::Spawn(const GameObject& original, GameObject* parent, const Vector3* position) {
  CloneMap map;
  std::unique_ptr<GameObject> copy = original.CloneTree(map);
  // Waits until the whole tree is cloned, because a component may refer to an object that is
  // copied later than itself.
  copy->RemapTree(map);
  GameObject* raw = copy.get();
  if (parent) parent->AdoptChild(std::move(copy));
  else Scene::Instance()._roots.push_back(std::move(copy));
  // Placed before it wakes, so Awake sees where it stands.
  if (position) raw->transform().SetPosition(*position);
  // A copy placed under a template stays asleep, like the template itself.
  if (!parent || parent->_inScene) {
    raw->EnterScene();
    raw->SyncSubtree();
  }
  return raw;
}

GameObject* Instantiate(const GameObject& original, GameObject* parent) {
  return GameObject::Spawn(original, parent, nullptr);
}

GameObject* Instantiate(const GameObject& original, Vector3 position, GameObject* parent) {
  return GameObject::Spawn(original, parent, &position);
}

void Destroy(GameObject* object) {
  if (!object || object->_destroyed || !object->_inScene) return;
  std::vector<GameObject*> objects;
  object->CollectSubtree(objects);
  // The whole subtree is flagged before any OnDisable runs, so no callback sees part of it as
  // still active.
  for (GameObject* o : objects) o->_destroyed = true;
  // Focus is cleared directly, not through DeactivateInputField, so onEndEdit does not run here.
  if (Scene::Instance()._focused.get() && Scene::Instance()._focused->gameObject()->_destroyed)
    Scene::Instance()._focused = {};
  object->SyncSubtree();
  // Only the top object is queued, since it owns its descendants.
  Scene::Instance()._destroyed.push_back(object);
}
