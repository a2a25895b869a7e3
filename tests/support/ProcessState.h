#pragma once
// Every process-wide piece of state the client keeps, back to where a fresh process starts: the
// scene (its objects and tweens), the main loop (the virtual clock, the tasks and the main-thread
// queue), the bus, the signed-in player's model, the table catalogue, the platform services, the
// screen and the build and locale settings. Constructing one resets them all and destroying it
// resets them again, so a fixture that holds one as its first member starts clean and leaves
// nothing behind. The fixture's TearDown calls Reset() as well: the scene's objects may point at
// the test's own members, which go before the fixture's first member does.
#include "core/UserModelManager.h"
#include "core/TableManager.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/MainLoop.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/render/Screen.h"
#include "platform/scene/Scene.h"
#include "platform/services/PlatformServices.h"
#include "platform/settings/BuildSettings.h"
#include "platform/settings/DeviceLocale.h"

class ProcessState {
 public:
  ProcessState() { Reset(); }
  ~ProcessState() { Reset(); }
  ProcessState(const ProcessState&) = delete;
  ProcessState& operator=(const ProcessState&) = delete;

  static void Reset() {
    // The scene first: its objects' OnDisable and OnDestroy may still post, start tasks or queue.
    Scene::Reset();
    MainLoop::Instance().Reset();
    MainThreadDispatcher::Clear();
    EventBus::Instance().Clear();
    UserModelManager::Reset();
    TableManager::Reset();
    PlatformServices::Reset();
    Screen::Reset();
    BuildSettings::Reset();
    DeviceLocale::Reset();
  }
};
