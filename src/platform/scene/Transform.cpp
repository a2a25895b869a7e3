/*
 * Works out an object's placement by walking the _parent chain anew on each call; no world value
 * is cached, so a moved parent shows at once. For x and y the chain is a product of 2D matrices,
 * depth and euler angles are plain sums, and scale is a product per axis. Setters for world values
 * take out the parents' share and store local values only. SetParent joins the two halves: it
 * reads the world values under the old parent, moves the ownership, then writes them back under
 * the new one.
 */
#include "platform/scene/Transform.h"

#include <cmath>
#include <cstdio>

#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"

namespace {

float NormalizeAngle(float degrees) {
  if (degrees >= 0 && degrees < 360.0f) return degrees;
  float a = std::fmod(degrees, 360.0f);
  if (a < 0) a += 360.0f;
  // A tiny negative angle such as -0.000001 rounds to exactly 360 once 360 is added in float; this
  // brings it to 0 and keeps the range half-open.
  if (a >= 360.0f) a -= 360.0f;
  return a;
}

Vector3 NormalizeEuler(Vector3 e) { return {NormalizeAngle(e.x), NormalizeAngle(e.y), NormalizeAngle(e.z)}; }

}  // namespace

void Transform::SetLocalEulerAngles(Vector3 euler) { _localEulerAngles = NormalizeEuler(euler); }

// Zero unless both the object and its parent have a rectangle. With a parent 200 wide and pivot
// 0.5, its left edge is at -100; anchors 0 and 1 span -100 to 100, and an own pivot of 0.5 lands
// at 0. Equal anchors of 1 give 100 whatever the own pivot is.
Vector2 Transform::AnchorOffset() const {
  const RectTransform* rect = _owner->_rectTransform;
  const GameObject* parent = _owner->_parent;
  if (!rect || !parent || !parent->_rectTransform) return {};
  const RectTransform* parentRect = parent->_rectTransform;
  Vector2 parentSize = parentRect->size();
  Vector2 parentMin = -Vector2::Scale(parentRect->pivot, parentSize);
  Vector2 anchorMin = parentMin + Vector2::Scale(rect->anchorMin, parentSize);
  Vector2 anchorMax = parentMin + Vector2::Scale(rect->anchorMax, parentSize);
  return anchorMin + Vector2::Scale(anchorMax - anchorMin, rect->pivot);
}

Matrix2D Transform::localToWorldMatrix() const {
  Matrix2D local = Matrix2D::TRS(_localPosition.xy() + AnchorOffset(), _localEulerAngles.z, _localScale.xy());
  const Transform* p = parent();
  return p ? p->localToWorldMatrix() * local : local;
}

float Transform::WorldDepth() const {
  float z = 0;
  for (const GameObject* o = _owner; o; o = o->_parent) z += o->_transform._localPosition.z;
  return z;
}

Vector3 Transform::position() const {
  // The object's own rotation and scale do not move its pivot: only the parents' matrix counts.
  Vector2 local = _localPosition.xy() + AnchorOffset();
  const Transform* p = parent();
  Vector2 world = p ? p->localToWorldMatrix().MultiplyPoint(local) : local;
  return {world.x, world.y, WorldDepth()};
}

void Transform::SetPositionAxes(Vector3 world, unsigned axes) {
  const Transform* p = parent();
  if (axes & 3) {
    Vector2 anchor = AnchorOffset();
    // A parent that is a root (the table, a board) is mapped here as localToWorldMatrix maps it;
    // a root has no anchors to sit in (its AnchorOffset is zero).
    Matrix2D toWorld = !p                  ? Matrix2D::Identity()
                       : p->_owner->_parent ? p->localToWorldMatrix()
                                            : Matrix2D::TRS(p->_localPosition.xy() + Vector2(),
                                                            p->_localEulerAngles.z, p->_localScale.xy());
    if (toWorld.b == 0 && toWorld.c == 0 && toWorld.a != 0 && toWorld.d != 0) {
      // Parents neither turned nor scaled away (most): each axis maps on its own (as
      // Matrix2D::Inverse maps it; no division for a scale of 1), and the one not set is left
      // exactly as it is.
      auto toLocal = [](float value, float scale, float offset) {
        // Solves value = scale * local + offset. With scale 2 and offset 10, a world value of 30
        // gives 0.5 * 30 - 5 = 10.
        return scale == 1 ? value - offset : 1 / scale * value + -offset / scale;
      };
      if (axes & 1) _localPosition.x = toLocal(world.x, toWorld.a, toWorld.tx) - anchor.x;
      if (axes & 2) _localPosition.y = toLocal(world.y, toWorld.d, toWorld.ty) - anchor.y;
    } else {
      // Under a turned parent each world axis depends on both local ones, so the axis not chosen
      // is filled with its current world value and both local coordinates are written again.
      Vector2 current = toWorld.MultiplyPoint(_localPosition.xy() + anchor);
      Vector2 wanted{axes & 1 ? world.x : current.x, axes & 2 ? world.y : current.y};
      Vector2 local = toWorld.Inverse().MultiplyPoint(wanted) - anchor;
      _localPosition.x = local.x;
      _localPosition.y = local.y;
    }
  }
  // WorldDepth adds up local z without scales, so a plain subtraction undoes it.
  if (axes & 4) _localPosition.z = world.z - (p ? p->WorldDepth() : 0);
}

Vector3 Transform::eulerAngles() const {
  Vector3 sum;
  for (const GameObject* o = _owner; o; o = o->_parent) sum += o->_transform._localEulerAngles;
  return NormalizeEuler(sum);
}

void Transform::SetEulerAngles(Vector3 world) {
  const Transform* p = parent();
  // The difference may be negative and is wrapped when stored: world 10 under parents summing to
  // 350 gives -340, kept as 20, and 350 + 20 reads back as 10.
  SetLocalEulerAngles(p ? world - p->eulerAngles() : world);
}

Vector3 Transform::lossyScale() const {
  Vector3 scale = _localScale;
  for (const GameObject* o = _owner->_parent; o; o = o->_parent) scale = Vector3::Scale(scale, o->_transform._localScale);
  return scale;
}

Transform* Transform::parent() const { return _owner->_parent ? &_owner->_parent->_transform : nullptr; }

void Transform::SetParent(Transform* newParentTransform, bool worldPositionStays) {
  GameObject* self = _owner;
  GameObject* newParent = newParentTransform ? newParentTransform->_owner : nullptr;
  if (self->_destroyed || newParent == self->_parent) return;
  if (newParent && newParent->_destroyed) return;
  // Starts at the new parent itself, so putting an object under itself is refused too; a cycle
  // would make every walk up the chain endless.
  for (const GameObject* o = newParent; o; o = o->_parent)
    if (o == self) {
      std::fprintf(stderr, "SetParent: %s cannot go under its own descendant\n", self->_name.c_str());
      return;
    }
  if (self->_inScene && newParent && !newParent->_inScene) {
    std::fprintf(stderr, "SetParent: %s cannot leave the scene for a template\n", self->_name.c_str());
    return;
  }
  // These must be read before the detach, since they and the active state depend on the old
  // parents.
  Vector3 worldPosition = position();
  Vector3 worldEuler = eulerAngles();
  Vector3 worldScale = lossyScale();
  bool wasActive = self->activeInHierarchy();
  bool wasInScene = self->_inScene;

  std::unique_ptr<GameObject> owned = self->DetachFromParent();
  if (!owned) return;  // a template's root belongs to whoever created it
  if (newParent) newParent->AdoptChild(std::move(owned));
  else Scene::Instance()._roots.push_back(std::move(owned));

  if (worldPositionStays) {
    // Runs after the move, so the parent matrix and the anchor offset used here are those of the
    // new parent.
    SetPosition(worldPosition);
    SetEulerAngles(worldEuler);
    Vector3 parentScale = newParent ? newParent->_transform.lossyScale() : Vector3::one();
    // Gives the local scale that restores the world one: 3 under a parent scale of 2 becomes 1.5.
    // For a parent scale of practically zero no such value exists, and the world scale is stored
    // as it is.
    auto divide = [](float a, float b) { return std::fabs(b) < 1e-12f ? a : a / b; };
    _localScale = {divide(worldScale.x, parentScale.x), divide(worldScale.y, parentScale.y),
                   divide(worldScale.z, parentScale.z)};
  }
  // True only for a template's object that now becomes a scene root or lands under an object in
  // the scene. Any other move needs a sync just when the new ancestors change whether the object
  // is active.
  bool entered = !wasInScene && (!newParent || newParent->_inScene);
  if (entered) self->EnterScene();
  if (entered || wasActive != self->activeInHierarchy()) self->SyncSubtree();
}

int Transform::childCount() const { return _owner->childCount(); }

Transform* Transform::GetChild(int index) const {
  GameObject* child = _owner->GetChild(index);
  return child ? &child->_transform : nullptr;
}

Transform* Transform::Find(std::string_view path) const {
  GameObject* found = _owner->Find(path);
  return found ? &found->_transform : nullptr;
}

int Transform::GetSiblingIndex() const {
  const auto& siblings = _owner->_parent ? _owner->_parent->_children : Scene::roots();
  for (size_t i = 0; i < siblings.size(); ++i)
    if (siblings[i].get() == _owner) return static_cast<int>(i);
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  auto& siblings = _owner->_parent ? _owner->_parent->_children : Scene::Instance()._roots;
  int from = GetSiblingIndex();
  // GetSiblingIndex also returns 0 when the object is not in the list, so the slot is checked
  // before anything is moved.
  if (from >= static_cast<int>(siblings.size()) || siblings[from].get() != _owner) return;
  int last = static_cast<int>(siblings.size()) - 1;
  int to = index < 0 ? 0 : index > last ? last : index;
  if (to == from) return;
  // Taking the pointer out first leaves an empty slot, so the erase does not destroy the object.
  // The target counts as the final index: moving B from 1 to 3 in A B C D leaves A C D, and
  // inserting at 3 gives A C D B.
  std::unique_ptr<GameObject> self = std::move(siblings[from]);
  siblings.erase(siblings.begin() + from);
  siblings.insert(siblings.begin() + to, std::move(self));
}

void Transform::SetAsLastSibling() {
  const auto& siblings = _owner->_parent ? _owner->_parent->_children : Scene::roots();
  SetSiblingIndex(static_cast<int>(siblings.size()) - 1);
}
