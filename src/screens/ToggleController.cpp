/*
 * Drives a switch whose four buttons all end in Set, which stores the state, swaps the look and
 * calls the single subscriber. Set may run before Start, which then draws the stored state and
 * binds the buttons once.
 */
#include "screens/ToggleController.h"

#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"

void ToggleController::Start() {
  ShowLook();
  if (_bound) return;
  _bound = true;
  if (OpenButton) OpenButton->onClick.AddListener([this] { SwitchToClose(); });
  if (CloseBackButton) CloseBackButton->onClick.AddListener([this] { SwitchToClose(); });
  if (CloseButton) CloseButton->onClick.AddListener([this] { SwitchToOpen(); });
  if (OpenBackButton) OpenBackButton->onClick.AddListener([this] { SwitchToOpen(); });
}

void ToggleController::Set(bool on) {
  isOn = on;
  ShowLook();
  if (_switched) _switched(on);
}

void ToggleController::ShowLook() {
  if (OpenButton) OpenButton->gameObject()->SetActive(isOn);
  if (CloseButton) CloseButton->gameObject()->SetActive(!isOn);
}
