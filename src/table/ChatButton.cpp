/*
 * Shows the chat preference as one of two objects and flips it on a tap. The choice is stored at
 * once, so ChatManager, which reads the same preference, follows it from the next line or keyboard
 * request.
 */
#include "table/ChatButton.h"

#include "core/utils/Constants.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"

using Utils::Constants;

void ChatButton::Start() {
  if (open) open->SetActive(false);
  if (close) close->SetActive(false);
  _isChatOpen = PlayerPrefs::GetString(Constants::CHAT_KEY, Constants::SWITCH_ON) == Constants::SWITCH_ON;
  ShowLook();
  if (button) button->onClick.AddListener([this] { InverseChatButton(); });
}

void ChatButton::InverseChatButton() {
  _isChatOpen = !_isChatOpen;
  PlayerPrefs::SetString(Constants::CHAT_KEY, _isChatOpen ? Constants::SWITCH_ON : Constants::SWITCH_OFF);
  ShowLook();
}

void ChatButton::ShowLook() {
  if (open) open->SetActive(_isChatOpen);
  // One flag drives both objects, so they are never shown together.
  if (close) close->SetActive(!_isChatOpen);
}
