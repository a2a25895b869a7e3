/*
 * Loads four on/off preferences into cached flags, passes them to the toggle controllers and
 * writes each later change back to PlayerPrefs. Start reads the stored values before it wires the
 * toggles, because setting a toggle calls back into the matching Toggle method, which stores the
 * value again. A sound change is also posted on the bus for listeners elsewhere. Show picks the
 * lobby or game section and decides the admin area afresh on each call.
 */
#include "screens/SettingsPanelManager.h"

#include "core/UserModelManager.h"
#include "core/events/UpdateSoundSettingsEvent.h"
#include "core/utils/Constants.h"
#include "platform/bus/EventBus.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/services/PlatformServices.h"
#include "platform/settings/BuildSettings.h"
#include "screens/PopupManager.h"
#include "screens/ToggleController.h"

using Utils::Constants;

namespace {

// A key that was never stored counts as on. Otherwise only the exact SWITCH_ON text does, and any
// other stored text reads as off.
bool IsOn(const char* key) { return PlayerPrefs::GetString(key, Constants::SWITCH_ON) == Constants::SWITCH_ON; }
void Store(const char* key, bool on) { PlayerPrefs::SetString(key, on ? Constants::SWITCH_ON : Constants::SWITCH_OFF); }
void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

}  // namespace

std::string SettingsPanelManager::PrivacyPolicyURL() { return BuildSettings::WebSiteBase() + "privacy-policy.html"; }

void SettingsPanelManager::Start() {
  _isSoundOpen = IsOn(Constants::SOUND_KEY);
  _isChatOpen = IsOn(Constants::CHAT_KEY);
  _isFriendInviteOpen = IsOn(Constants::FRIEND_INVITE_KEY);
  _isGameInviteOpen = IsOn(Constants::GAME_INVITE_KEY);
  const struct {
    ToggleController* toggle;
    void (SettingsPanelManager::*callback)(bool);
    bool state;
  } switches[] = {{soundToggle, &SettingsPanelManager::ToggleSound, _isSoundOpen},
                  {chatToggle, &SettingsPanelManager::ToggleChat, _isChatOpen},
                  {friendToggle, &SettingsPanelManager::ToggleFriend, _isFriendInviteOpen},
                  {gameToggle, &SettingsPanelManager::ToggleGame, _isGameInviteOpen}};
  for (const auto& s : switches) {
    if (!s.toggle) continue;
    // Copied out of the table because the array is local to Start, while the listener lives on
    // after it returns.
    auto callback = s.callback;
    // Subscribed before Set, so the starting state goes through the callback too: a stored "off"
    // for sound is written again and posted as UpdateSoundSettingsEvent(false) during Start.
    s.toggle->Subscribe([this, callback](bool on) { (this->*callback)(on); });
    s.toggle->Set(s.state);
  }
  if (sendNotification) sendNotification->onClick.AddListener([this] { OpenSendNotifArea(); });
  if (privacyPolicyButton) privacyPolicyButton->onClick.AddListener([this] { OpenPrivacyPolicy(); });
  if (feedbackButton) feedbackButton->onClick.AddListener([this] { OpenFeedback(); });
  if (closeButton) closeButton->onClick.AddListener([this] { Hide(); });
  // Stays hidden until Show has checked the account.
  SetActive(adminArea, false);
}

void SettingsPanelManager::ToggleSound(bool isOn) {
  Store(Constants::SOUND_KEY, isOn);
  _isSoundOpen = isOn;
  EventBus::Instance().Post(Events::UpdateSoundSettingsEvent(isOn));
}

void SettingsPanelManager::ToggleChat(bool isOn) {
  Store(Constants::CHAT_KEY, isOn);
  _isChatOpen = isOn;
}

void SettingsPanelManager::ToggleFriend(bool isOn) {
  Store(Constants::FRIEND_INVITE_KEY, isOn);
  _isFriendInviteOpen = isOn;
}

void SettingsPanelManager::ToggleGame(bool isOn) {
  Store(Constants::GAME_INVITE_KEY, isOn);
  _isGameInviteOpen = isOn;
}

void SettingsPanelManager::OpenSendNotifArea() {
  // The administrators' tool: the server refuses its message from anyone else in any case.
  if (!UserModelManager::IsAdmin()) return;
  SetActive(sendNotifArea, true);
}

void SettingsPanelManager::OpenPrivacyPolicy() { PlatformServices::Browser().OpenURL(PrivacyPolicyURL()); }

void SettingsPanelManager::OpenFeedback() {
  if (pm) pm->ShowFeedbackPopup();
}

void SettingsPanelManager::Show(bool fromLobby) {
  SetActive(forLobby, fromLobby);
  SetActive(forGame, !fromLobby);
  // Overrides the choice just made, so neither section is left active whatever fromLobby was.
  if (UserModelManager::IsWhat()) {
    SetActive(forLobby, false);
    SetActive(forGame, false);
  }
  // Shown to the accounts the server names as administrators, hidden from everyone else.
  SetActive(adminArea, UserModelManager::IsAdmin());
  SetActive(area, true);
}

void SettingsPanelManager::Hide() { SetActive(area, false); }
