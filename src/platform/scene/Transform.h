#pragma once
// Where an object is: local position, euler rotation (degrees) and scale, relative to its parent.
//
// What the world values compose (enough for a 2D table with card flips):
//   - x, y: the full 2D affine chain of parents' positions, z-rotations and x/y scales (for screen
//     elements the position is taken from the parent's rectangle and anchors, see RectTransform);
//   - z (depth): the sum of local z positions; parents' scales do not touch it;
//   - euler angles: the per-axis sum of local angles, in [0, 360); the renderer reads the world
//     y angle to draw a card's face (90 < y < 270) or its back and to narrow it by |cos y|;
//   - lossy scale: the product of local scales.
// Euler angles are stored in [0, 360): setting 2145 reads back 345, as players' engines do.
#include <string_view>

#include "platform/scene/Matrix2D.h"
#include "platform/scene/Vector3.h"

class GameObject;

class Transform {
 public:
  explicit Transform(GameObject* owner) : _owner(owner) {}
  Transform(const Transform&) = delete;
  Transform& operator=(const Transform&) = delete;

  GameObject* gameObject() const { return _owner; }

  Vector3 localPosition() const { return _localPosition; }
  void SetLocalPosition(Vector3 position) { _localPosition = position; }
  Vector3 localEulerAngles() const { return _localEulerAngles; }
  void SetLocalEulerAngles(Vector3 euler);
  Vector3 localScale() const { return _localScale; }
  void SetLocalScale(Vector3 scale) { _localScale = scale; }

  Vector3 position() const;
  void SetPosition(Vector3 worldPosition) { SetPositionAxes(worldPosition, 7); }
  // Sets only the chosen world axes (1: x, 2: y, 4: z), keeping the others where they are.
  void SetPositionAxes(Vector3 worldPosition, unsigned axes);
  Vector3 eulerAngles() const;
  void SetEulerAngles(Vector3 worldEuler);
  Vector3 lossyScale() const;

  // Local space of this object (origin at its pivot) to world (or canvas) space.
  Matrix2D localToWorldMatrix() const;
  Vector2 TransformPoint(Vector2 local) const { return localToWorldMatrix().MultiplyPoint(local); }
  Vector2 InverseTransformPoint(Vector2 world) const { return localToWorldMatrix().Inverse().MultiplyPoint(world); }

  Transform* parent() const;
  // Moves this object under `parent` (null: a root of the scene) as its last child. With
  // worldPositionStays the world position, angles and scale are kept; else the local values.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  Transform* Find(std::string_view path) const;
  // Drawing order: later siblings are drawn over earlier ones.
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling();

 private:
  // Screen elements: where the parent's rectangle and this element's anchors put its pivot.
  Vector2 AnchorOffset() const;
  float WorldDepth() const;

  GameObject* _owner;
  Vector3 _localPosition;
  Vector3 _localEulerAngles;
  Vector3 _localScale = Vector3::one();

  friend class GameObject;
};
