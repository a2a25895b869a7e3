#include "core/ButtonLogger.h"

#include "core/events/ButtonSoundEvent.h"
#include "core/persistentlog/PistiLogger.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"

void ButtonLogger::Awake() { Listen(); }

// The Button may be added after the logger; Start runs once everything of the frame is in place.
void ButtonLogger::Start() { Listen(); }

void ButtonLogger::Listen() {
  if (_listening) return;
  Button* button = gameObject()->GetComponent<Button>();
  if (!button) return;
  _listening = true;
  // Persistent: code that rebinds the button (popups, seats) keeps its tap line and sound.
  button->onClick.AddPersistentListener([this] {
    EventBus::Instance().Post(Events::ButtonSoundEvent{});
    PistiLogger::Log(gameObject()->name() + " Clicked");
  });
}
