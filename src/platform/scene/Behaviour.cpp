/*
 * Turns changes in an object's activity and in the enabled flag into lifecycle calls. SetEnabled
 * and GameObject's subtree walks both end in Sync, which compares the wanted state with _awake and
 * _live and makes only the calls still due.
 */
#include "platform/scene/Behaviour.h"

#include <cstdio>

#include "platform/bus/EventBus.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"

Behaviour::~Behaviour() {
  if (_registryIndex >= 0) Scene::Instance().Unregister(this);
  // Managers subscribe when enabled and never unsubscribe: their registrations die with them.
  EventBus::Instance().UnsubscribeAll(this);
}

void Behaviour::SetEnabled(bool enabled) {
  if (_enabled == enabled) return;
  _enabled = enabled;
  if (gameObject()) Sync();
}

void Behaviour::Sync() {
  GameObject* object = gameObject();
  bool active = object->activeInHierarchy();
  if (active && !_awake) {
    // Set before the callback, as _live is below, so a nested Sync started from it does not run it
    // twice.
    _awake = true;
    Awake();
    active = object->activeInHierarchy();  // Awake may have deactivated it
  }
  bool shouldLive = active && _enabled && _awake;
  if (shouldLive && !_live) {
    _live = true;
    OnEnable();
  } else if (!shouldLive && _live) {
    _live = false;
    OnDisable();
  }
  // Read again, since OnEnable or OnDisable may have changed it.
  if (!object->activeInHierarchy()) StopAllTasks();
}

TaskHandle Behaviour::StartTask(Task task) {
  if (!gameObject() || !gameObject()->activeInHierarchy()) {
    std::fprintf(stderr, "a task could not start: %s is inactive\n",
                 gameObject() ? gameObject()->path().c_str() : "a detached behaviour");
    return {};
  }
  return TaskHost::StartTask(std::move(task));
}
