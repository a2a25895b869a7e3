/*
 * Drives the cover from two bus events, login and disconnect, while a task animates the dots until
 * the first login stops it.
 */
#include "screens/IntroAreaManager.h"

#include "core/events/DisconnectEvent.h"
#include "core/events/LoginResponse.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Text.h"
#include "platform/tween/Tween.h"

void IntroAreaManager::OnEnable() {
  EventBus::Instance().Subscribe(this, &IntroAreaManager::ConnectedFlow);
  EventBus::Instance().Subscribe(this, &IntroAreaManager::DisconnectFlow);
}

void IntroAreaManager::Start() { _dots = StartTask(DotsRoutine()); }

Task IntroAreaManager::DotsRoutine() {
  while (_isNotConnected) {
    co_await Task::Wait(kDotSeconds);
    // The count runs 0, 1, 2, 3, 4 and then 1 again: the text is cleared at 0 and 4 and gains a
    // dot at 1, 2 and 3, so a full cycle takes two seconds.
    if (_count % 4 == 0) {
      if (dots) dots->text.clear();
      _count = 1;
    } else {
      if (dots) dots->text += ".";
      ++_count;
    }
  }
}

void IntroAreaManager::ConnectedFlow(const LoginResponse&) {
  _isNotConnected = false;
  // The dots end with the first login; a later loss shows the cover with the dots as they are.
  StopTask(_dots);
  if (area) {
    Tween::KillTweensOf(*area);
    Tween::Scale(area->transform(), 0.0f, kLiftSeconds);
  }
}

void IntroAreaManager::DisconnectFlow(const DisconnectEvent& e) {
  if (!e.IsShow()) return;
  _isNotConnected = true;
  if (area) {
    // A lift still running would go on shrinking the cover just restored to full size.
    Tween::KillTweensOf(*area);
    area->transform().SetLocalScale(Vector3::one());
  }
}
