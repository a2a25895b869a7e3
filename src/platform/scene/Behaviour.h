#pragma once
// The base of every manager and view. Lifecycle, as in players' engines:
//   Awake     once, when the object is first active in the scene (at AddComponent/Instantiate
//             when it already is);
//   OnEnable  each time it becomes enabled and active in the hierarchy (right after Awake);
//   Start     once, in the Update phase before its first Update;
//   Update    every frame while enabled and active;
//   OnDisable when disabled, deactivated in the hierarchy or destroyed;
//   OnDestroy once, when a destroyed object is freed at the end of the frame (if it woke).
// A behaviour is a TaskHost: deactivating its object in the hierarchy stops all its tasks (as
// players' engines stop coroutines); SetEnabled(false) alone does not. A freed behaviour's
// EventBus registrations go with it.
#include "platform/loop/TaskHost.h"
#include "platform/scene/Component.h"

class Behaviour : public Component, public TaskHost {
 public:
  ~Behaviour() override;

  bool enabled() const { return _enabled; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const { return _live; }

  // Refused (with a message, returning an empty handle) while the object is inactive, as
  // players' engines refuse to start a coroutine there.
  TaskHandle StartTask(Task task);

 protected:
  Behaviour() = default;
  // A copy for Instantiate keeps the fields, not the lifecycle state or the tasks.
  Behaviour(const Behaviour& other) : Component(other), TaskHost(), _enabled(other._enabled) {}

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  // A tap on this object's enabled Collider2D.
  virtual void OnMouseDown() {}

 private:
  friend class GameObject;
  friend class Scene;
  friend class Collider2D;

  // Brings the lifecycle in line with the object's state; idempotent.
  void Sync();

  bool _enabled = true;
  bool _awake = false;
  bool _live = false;  // OnEnable ran and OnDisable has not since
  bool _started = false;
  bool _destroyCalled = false;
  int _registryIndex = -1;  // place in the scene's update list
};
