/*
 * Holds the tree of game objects, drives their behaviours through each frame and routes taps to
 * them. The Update phase runs Start and then Update on registered behaviours; the end of the frame
 * calls OnDestroy and frees what was destroyed. Taps search the canvases front to back and reach
 * the world's colliders only when no screen element is hit. All static methods work on the one
 * instance.
 */
#include "platform/scene/Scene.h"

#include "platform/loop/MainLoop.h"
#include "platform/scene/Behaviour.h"
#include "platform/scene/Canvas.h"
#include "platform/scene/CanvasGroup.h"
#include "platform/scene/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/InputField.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Selectable.h"
#include "platform/scene/Text.h"
#include "platform/tween/TweenManager.h"

// With no target and blocked false, no screen element was hit and the tap may go on to the world.
struct Scene::Hit {
  GameObject* target = nullptr;  // the element that takes the tap
  bool blocked = false;          // something in front took it without reacting
};

Scene& Scene::Instance() {
  // Never freed: behaviours' destructors at process exit would otherwise outlive the singletons
  // they talk to. The app calls Reset for an orderly shutdown.
  static Scene* scene = new Scene();
  return *scene;
}

Scene::Scene() {
  // Both handlers hold on to this, which relies on the instance never being deleted.
  MainLoop::Instance().AddPhaseHandler(MainLoop::Phase::Update, [this](float) { RunUpdate(); });
  MainLoop::Instance().AddPhaseHandler(MainLoop::Phase::EndOfFrame, [this](float) { FreeDestroyed(); });
}

const std::vector<std::unique_ptr<GameObject>>& Scene::roots() { return Instance()._roots; }

GameObject* Scene::Find(std::string_view path) {
  while (!path.empty() && path.front() == '/') path.remove_prefix(1);
  size_t slash = path.find('/');
  std::string_view head = path.substr(0, slash);
  // "Table/MyHand/17" splits into "Table" and "MyHand/17". When several roots share the first
  // name, each is tried in turn until one contains the rest.
  std::string_view rest = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  for (const auto& root : Instance()._roots) {
    if (root->isDestroyed() || root->name() != head) continue;
    if (rest.empty()) return root.get();
    if (GameObject* found = root->Find(rest)) return found;
  }
  return nullptr;
}

GameObject* Scene::CreateCanvas(std::string name) {
  GameObject* canvas = GameObject::Create(std::move(name));
  canvas->AddComponent<Canvas>();
  auto* rect = canvas->AddComponent<RectTransform>();
  rect->sizeDelta = {kCanvasWidth, kCanvasHeight};
  // The pivot defaults to the centre, so placing it at (540, 960) puts the lower-left corner on
  // the canvas origin.
  canvas->transform().SetLocalPosition({kCanvasWidth / 2, kCanvasHeight / 2, 0});
  return canvas;
}

Vector2 Scene::CanvasToWorld(Vector2 p) {
  // One point is 10 / 1920 units, so (1080, 1920) becomes (2.8125, 5). WorldToCanvas is the exact
  // reverse and must change along with it.
  constexpr float unitsPerPoint = kWorldHeight / kCanvasHeight;
  return {(p.x - kCanvasWidth / 2) * unitsPerPoint, (p.y - kCanvasHeight / 2) * unitsPerPoint};
}

Vector2 Scene::WorldToCanvas(Vector2 w) {
  constexpr float pointsPerUnit = kCanvasHeight / kWorldHeight;
  return {w.x * pointsPerUnit + kCanvasWidth / 2, w.y * pointsPerUnit + kCanvasHeight / 2};
}

void Scene::Register(Behaviour* behaviour) {
  // An index of 0 or more means already registered, so a second call adds no duplicate that would
  // be updated twice.
  if (behaviour->_registryIndex >= 0) return;
  behaviour->_registryIndex = static_cast<int>(_behaviours.size());
  _behaviours.push_back(behaviour);
}

void Scene::Unregister(Behaviour* behaviour) {
  int index = behaviour->_registryIndex;
  // The slot is emptied, not erased: erasing would shift later entries, break their stored indices
  // and make a running update loop skip one.
  if (index >= 0 && index < static_cast<int>(_behaviours.size()) && _behaviours[index] == behaviour)
    _behaviours[index] = nullptr;
  behaviour->_registryIndex = -1;
}

void Scene::RunUpdate() {
  _updating = true;
  // Behaviours added during this phase wait for the next frame.
  size_t count = _behaviours.size();
  // Start runs in a pass of its own, so behaviours ready at this point have started before any
  // Update of the frame. Looping by index matters because a callback may register behaviours and
  // make the vector reallocate.
  for (size_t i = 0; i < count && i < _behaviours.size(); ++i) {
    Behaviour* b = _behaviours[i];
    if (b && b->_live && !b->_started) {
      b->_started = true;
      b->Start();
    }
  }
  for (size_t i = 0; i < count && i < _behaviours.size(); ++i) {
    Behaviour* b = _behaviours[i];
    // The slot is read afresh, since an earlier Update may have unregistered this behaviour. One
    // that went live too late for the first pass has not started and waits.
    if (b && b->_live && b->_started) b->Update();
  }
  _updating = false;
  // Closes the gaps in place and keeps the order: [A, null, B] becomes [A, B], with B's index
  // going from 2 to 1. The indices must be rewritten here or Unregister would miss its slot.
  size_t kept = 0;
  for (Behaviour* b : _behaviours) {
    if (!b) continue;
    b->_registryIndex = static_cast<int>(kept);
    _behaviours[kept++] = b;
  }
  _behaviours.resize(kept);
}

void Scene::FreeDestroyed() {
  // OnDestroy may destroy more objects; they land in the emptied list and get their own pass.
  while (!_destroyed.empty()) {
    std::vector<GameObject*> batch = std::move(_destroyed);
    _destroyed.clear();
    // A destroyed object under a destroyed parent goes with that parent.
    std::vector<GameObject*> tops;
    // If a parent and its child are both in the batch, only the parent is kept, so the child is
    // not freed twice. This reads parent pointers and must come before anything is freed.
    for (GameObject* o : batch)
      if (!o->_parent || !o->_parent->_destroyed) tops.push_back(o);
    for (GameObject* top : tops) {
      // OnDestroy runs for all the tops before any of them is detached, so a callback can still
      // reach other objects of the same batch.
      std::vector<GameObject*> objects;
      top->CollectSubtree(objects);
      for (GameObject* o : objects)
        for (size_t i = 0; i < o->_components.size(); ++i) {
          auto* b = dynamic_cast<Behaviour*>(o->_components[i].get());
          // A behaviour that never awoke gets no OnDestroy, and the flag, set before the call,
          // prevents a second one.
          if (b && b->_awake && !b->_destroyCalled) {
            b->_destroyCalled = true;
            b->OnDestroy();
          }
        }
    }
    for (GameObject* top : tops) top->DetachFromParent();  // frees the subtree
  }
}

void Scene::Reset() {
  Scene& scene = Instance();
  // OnDisable and OnDestroy may create objects; a few rounds clear those too.
  for (int round = 0; round < 8 && !scene._roots.empty(); ++round) {
    std::vector<GameObject*> roots;
    // Works from a copy of the pointers, because callbacks may add roots while the loop runs.
    for (auto& root : scene._roots) roots.push_back(root.get());
    for (GameObject* root : roots) Destroy(root);
    scene.FreeDestroyed();
  }
  // Whatever is still left after eight rounds is dropped without another pass of callbacks.
  scene._roots.clear();
  scene._destroyed.clear();
  scene._focused = {};
  TweenManager::Instance().KillAll(false);
}

InputField* Scene::focusedInputField() { return Instance()._focused.get(); }

void Scene::SetFocusedInputField(InputField* field) { Instance()._focused = ObjectRef<InputField>(field); }

namespace {

// A Selectable catches taps even without a picture, whereas an Image or Text does so only with its
// raycastTarget flag set.
bool IsRaycastTarget(const GameObject& o) {
  if (o.GetComponent<Selectable>()) return true;
  if (auto* image = o.GetComponent<Image>(); image && image->raycastTarget) return true;
  if (auto* text = o.GetComponent<Text>(); text && text->raycastTarget) return true;
  return false;
}

// Front first: later children are drawn over earlier ones and over their parent.
bool HitNode(GameObject& o, Vector2 point, GameObject*& target, bool& blocked) {
  if (!o.activeSelf() || o.isDestroyed()) return false;
  // A group that does not block raycasts hides its whole subtree from taps, whatever groups lie
  // further down.
  if (auto* group = o.GetComponent<CanvasGroup>(); group && !group->blocksRaycasts) return false;
  // Children are searched before this element's own rectangle is checked, so a child sticking out
  // of its parent can still be hit.
  for (int i = o.childCount() - 1; i >= 0; --i)
    if (HitNode(*o.GetChild(i), point, target, blocked)) return true;
  if (!o.rectTransform() || !IsRaycastTarget(o) || !o.rectTransform()->ContainsCanvasPoint(point)) return false;
  Selectable* selectable = o.GetComponentInParent<Selectable>();
  // An Image inside a button yields the button as target. A disabled button, or a panel belonging
  // to no Selectable, blocks the tap instead of letting it through to what lies behind.
  if (selectable && selectable->IsInteractable()) target = selectable->gameObject();
  else blocked = true;
  return true;
}

// 1: the area (or a tap target inside it) is the front-most at the point; -1: an element outside
// the area is in front of it there; 0: nothing of this subtree is at the point.
int ReachNode(const GameObject& o, Vector2 point, const GameObject& area, bool insideArea) {
  if (!o.activeSelf() || o.isDestroyed()) return 0;
  if (auto* group = o.GetComponent<CanvasGroup>(); group && !group->blocksRaycasts) return 0;
  // Passed down so that a button within the area counts as the area itself and not as something
  // covering it.
  bool inside = insideArea || &o == &area;
  // The first non-zero answer wins: a dialog drawn later than the area with an Image over the
  // point returns -1 before the area is visited.
  for (int i = o.childCount() - 1; i >= 0; --i)
    if (int reached = ReachNode(*o.GetChild(i), point, area, inside)) return reached;
  if (!o.rectTransform() || !o.rectTransform()->ContainsCanvasPoint(point)) return 0;
  // The area counts even when it is no raycast target itself, unlike the elements around it.
  if (&o == &area) return 1;
  if (IsRaycastTarget(o)) return inside ? 1 : -1;
  return 0;
}

void CollectColliders(GameObject& o, std::vector<Collider2D*>& out) {
  if (!o.activeSelf() || o.isDestroyed()) return;
  for (const auto& c : o.components())
    if (auto* collider = dynamic_cast<Collider2D*>(c.get()); collider && collider->enabled) out.push_back(collider);
  for (int i = 0; i < o.childCount(); ++i) CollectColliders(*o.GetChild(i), out);
}

Collider2D* FrontCollider(const std::vector<std::unique_ptr<GameObject>>& roots, Vector2 worldPoint) {
  std::vector<Collider2D*> colliders;
  // Canvas roots are left out, as their coordinates are canvas points and not world units.
  for (auto& root : roots)
    if (!root->GetComponent<Canvas>()) CollectColliders(*root, colliders);
  Collider2D* best = nullptr;
  float bestDepth = 0;
  for (Collider2D* c : colliders) {  // tree order: a later one wins a tie
    if (!c->ContainsWorldPoint(worldPoint)) continue;
    float depth = c->transform().position().z;
    // The first collider hit is taken whatever its depth; after that, depths 0, -1, -1 select the
    // third.
    if (!best || depth <= bestDepth) {
      best = c;
      bestDepth = depth;
    }
  }
  return best;
}

}  // namespace

Scene::Hit Scene::HitScreen(Vector2 point) const {
  Hit hit;
  for (auto it = _roots.rbegin(); it != _roots.rend(); ++it) {
    GameObject& root = **it;
    if (!root.GetComponent<Canvas>()) continue;
    // Stops at the first canvas that takes or blocks the point, so canvases behind it are not
    // asked.
    if (HitNode(root, point, hit.target, hit.blocked)) break;
  }
  return hit;
}

GameObject* Scene::HitTest(Vector2 canvasPoint) { return Instance().HitScreen(canvasPoint).target; }

bool Scene::Reaches(Vector2 canvasPoint, const GameObject& area) {
  const auto& roots = Instance()._roots;
  for (auto it = roots.rbegin(); it != roots.rend(); ++it) {
    if (!(*it)->GetComponent<Canvas>()) continue;
    // The sign has to be tested, because -1 (covered) would also convert to true.
    if (int reached = ReachNode(**it, canvasPoint, area, false)) return reached > 0;
  }
  return false;
}

GameObject* Scene::HitTestWorld(Vector2 worldPoint) {
  Collider2D* collider = FrontCollider(Instance()._roots, worldPoint);
  return collider ? collider->gameObject() : nullptr;
}

bool Scene::TapAt(Vector2 canvasPoint) {
  Scene& scene = Instance();
  // The hit is found before the focus is dropped, so changes made by the deactivated field cannot
  // redirect this tap.
  Hit hit = scene.HitScreen(canvasPoint);
  InputField* focused = scene._focused.get();
  // A tap anywhere but on the focused field ends its input, including taps on a blocking panel or
  // on the world.
  if (focused && focused->gameObject() != hit.target) focused->DeactivateInputField();
  // HitNode takes the target from a Selectable, so the component is there.
  if (hit.target) return hit.target->GetComponent<Selectable>()->OnTap(canvasPoint);
  if (hit.blocked) return false;
  Collider2D* touched = FrontCollider(scene._roots, CanvasToWorld(canvasPoint));
  return touched && touched->Tap();
}

bool Scene::Tap(std::string_view path) { return Tap(Find(path)); }

bool Scene::Tap(GameObject* object) {
  if (!object || !object->activeInHierarchy()) return false;
  if (auto* selectable = object->GetComponent<Selectable>()) {
    // The rectangle's centre is used because the position is the pivot, which may lie on an edge.
    // For a Slider this means a tap at its middle.
    Vector2 centre = object->rectTransform() ? object->transform().TransformPoint(object->rectTransform()->rect().center())
                                             : object->transform().position().xy();
    return selectable->OnTap(centre);
  }
  // Only the first enabled collider is tapped, and its answer is returned even when it is false.
  for (const auto& c : object->components())
    if (auto* collider = dynamic_cast<Collider2D*>(c.get()); collider && collider->enabled) return collider->Tap();
  return false;
}
