/*
 * Keeps one sound flag in step with its stored preference and two look objects. Start reads the
 * flag and draws it. Flip inverts it, stores it and redraws before posting the event, so a
 * listener that reads the preference finds the new value.
 */
#include "screens/SoundButton.h"

#include "core/events/UpdateSoundSettingsEvent.h"
#include "core/utils/Constants.h"
#include "platform/bus/EventBus.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"

using Utils::Constants;

void SoundButton::Start() {
  if (open) open->SetActive(false);
  if (close) close->SetActive(false);
  _isSoundOpen = PlayerPrefs::GetString(Constants::SOUND_KEY, Constants::SWITCH_ON) == Constants::SWITCH_ON;
  ShowLook();
  if (button) button->onClick.AddListener([this] { Flip(); });
}

void SoundButton::Flip() {
  _isSoundOpen = !_isSoundOpen;
  PlayerPrefs::SetString(Constants::SOUND_KEY, _isSoundOpen ? Constants::SWITCH_ON : Constants::SWITCH_OFF);
  ShowLook();
  EventBus::Instance().Post(Events::UpdateSoundSettingsEvent(_isSoundOpen));
}

void SoundButton::ShowLook() {
  if (open) open->SetActive(_isSoundOpen);
  if (close) close->SetActive(!_isSoundOpen);
}
