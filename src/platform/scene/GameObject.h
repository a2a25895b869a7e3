#pragma once
// A named node of the scene tree. Objects are owned by the tree (the Scene holds the roots, each
// object its children, in drawing order); everyone else holds pointers, an ObjectRef when the
// pointer may outlive the object. Destroy is deferred: from the call on the object is inactive
// and Find no longer sees it; it is freed at the end of the frame.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class Behaviour;
class RectTransform;
class CloneMap;

class GameObject {
 public:
  // A new object in the scene: a root when parent is null, else the parent's last child.
  static GameObject* Create(std::string name, GameObject* parent = nullptr);
  // A template (a prefab) outside the scene: never updated, drawn or found; its behaviours do not
  // wake. Instantiate copies it into the scene.
  static std::unique_ptr<GameObject> CreateTemplate(std::string name);

  ~GameObject();
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;

  const std::string& name() const { return _name; }
  void SetName(std::string name) { _name = std::move(name); }

  void SetActive(bool active);
  bool activeSelf() const { return _activeSelf; }
  // Active itself and all its parents, in the scene and not destroyed.
  bool activeInHierarchy() const;
  // Destroy was called on it or a parent (it is freed at the end of the frame).
  bool isDestroyed() const { return _destroyed; }
  bool isInScene() const { return _inScene; }

  Transform& transform() { return _transform; }
  const Transform& transform() const { return _transform; }
  // The screen rectangle, when this is a screen element (null for world objects).
  RectTransform* rectTransform() const { return _rectTransform; }

  GameObject* parent() const { return _parent; }
  int childCount() const { return static_cast<int>(_children.size()); }
  GameObject* GetChild(int index) const;
  // A descendant by a relative path of names ("MyHand/17"); inactive ones are found too,
  // destroyed ones are not. The first match in child order wins.
  GameObject* Find(std::string_view path) const;
  // "Root/Child/…" from the top of the tree (for logs and the automation driver).
  std::string path() const;

  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    AttachComponent(std::move(component));
    return raw;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : _components)
      if (auto* found = dynamic_cast<T*>(c.get())) return found;
    return nullptr;
  }
  // This object first, then its descendants depth first; by default only active ones.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy()) return nullptr;
    if (T* found = GetComponent<T>()) return found;
    for (const auto& child : _children) {
      if (child->_destroyed) continue;
      if (T* found = child->GetComponentInChildren<T>(includeInactive)) return found;
    }
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> found;
    CollectComponents<T>(found, includeInactive);
    return found;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->_parent)
      if (T* found = o->GetComponent<T>()) return found;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& components() const { return _components; }

  // Expires when the object is freed.
  std::weak_ptr<const void> lifeToken() const { return _life; }

 private:
  friend class Scene;
  friend class Transform;
  friend GameObject* Instantiate(const GameObject&, GameObject*);
  friend GameObject* Instantiate(const GameObject&, Vector3, GameObject*);
  friend void Destroy(GameObject*);

  explicit GameObject(std::string name);

  static GameObject* Spawn(const GameObject& original, GameObject* parent, const Vector3* position);
  void AttachComponent(std::unique_ptr<Component> component);
  template <class T>
  void CollectComponents(std::vector<T*>& found, bool includeInactive) const {
    if (_destroyed || (!includeInactive && !activeInHierarchy())) return;
    for (const auto& c : _components)
      if (auto* typed = dynamic_cast<T*>(c.get())) found.push_back(typed);
    for (const auto& child : _children) child->CollectComponents(found, includeInactive);
  }
  // Copies names, active flags, local transforms, components and children; no lifecycle calls.
  std::unique_ptr<GameObject> CloneTree(CloneMap& map) const;
  void RemapTree(const CloneMap& map);
  // Brings every behaviour of the subtree in line with its object's state (Awake, OnEnable,
  // OnDisable, tasks stopped) after activation, reparenting or destruction.
  void SyncSubtree();
  void CollectSubtree(std::vector<GameObject*>& out);
  void EnterScene();
  std::unique_ptr<GameObject> DetachFromParent();
  void AdoptChild(std::unique_ptr<GameObject> child, int index = -1);

  std::string _name;
  bool _activeSelf = true;
  bool _destroyed = false;
  bool _inScene = false;
  Transform _transform{this};
  RectTransform* _rectTransform = nullptr;
  GameObject* _parent = nullptr;
  std::vector<std::unique_ptr<GameObject>> _children;
  std::vector<std::unique_ptr<Component>> _components;
  std::shared_ptr<const char> _life = std::make_shared<const char>('\0');
};

// A copy of `original` and its subtree (components cloned, references into the subtree
// remapped) as the last child of `parent` (a root when null); its behaviours wake at once when
// the copy is active. The copy keeps the original's name.
GameObject* Instantiate(const GameObject& original, GameObject* parent = nullptr);
// The same, placed at a world position.
GameObject* Instantiate(const GameObject& original, Vector3 position, GameObject* parent);
// Deferred: inactive and unfindable now (OnDisable runs, tasks stop), OnDestroy and freed at the
// end of the frame. Null, destroyed and template objects are ignored.
void Destroy(GameObject* object);
