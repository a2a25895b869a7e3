/*
 * Opens and closes a sliding menu with paired tweens: Show shrinks the toggle to nothing while the
 * area moves to kShownY, and Hide grows the toggle back while the area returns to kHiddenY.
 */
#include "screens/SettingsManager.h"

#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Tween.h"

void SettingsManager::Start() {
  if (toggle) toggle->onClick.AddListener([this] { Show(); });
  for (Button* button : {close, leave, settings})
    if (button) button->onClick.AddListener([this] { Hide(); });
}

void SettingsManager::Show() {
  if (toggle) Tween::Scale(toggle->gameObject()->transform(), 0.0f, 0.2f);
  if (area) Tween::LocalMoveY(area->transform(), kShownY, 0.5f);
}

void SettingsManager::Hide() {
  if (toggle) Tween::Scale(toggle->gameObject()->transform(), 1.0f, 0.5f);
  if (area) Tween::LocalMoveY(area->transform(), kHiddenY, 0.2f);
}
