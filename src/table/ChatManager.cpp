/*
 * Carries chat in both directions. Outgoing, OpenKeyboard starts an entry, Update polls the
 * keyboard until it is done or closed, and the text goes to the message manager. Incoming, a bus
 * event fills the matching balloon and starts a timed task that hides it. The stored chat switch
 * is read afresh on both paths, so a change applies without a restart.
 */
#include "table/ChatManager.h"

#include "core/UserModelManager.h"
#include "core/events/ChatMessageResponse.h"
#include "core/events/ServerInfoEvent.h"
#include "core/utils/Constants.h"
#include "platform/bus/EventBus.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Text.h"
#include "platform/services/IKeyboard.h"
#include "platform/services/PlatformServices.h"
#include "platform/tween/Tween.h"
#include "social/IMessageManager.h"

using Utils::Constants;

namespace {
bool IsChatOn() {
  return PlayerPrefs::GetString(Constants::CHAT_KEY, Constants::SWITCH_ON) == Constants::SWITCH_ON;
}
}  // namespace

void ChatManager::OnEnable() { EventBus::Instance().Subscribe(this, &ChatManager::ChatMessageResponseEvent); }

void ChatManager::Start() {
  if (toggle) toggle->onClick.AddListener([this] { OpenKeyboard(); });
}

void ChatManager::OpenKeyboard() {
  if (!IsChatOn()) {
    EventBus::Instance().Post(ServerInfoEvent("Sohbetiniz kapalı.\nSağ üstteki ayarlar\nmenüsünden açabilirsiniz."));
    return;
  }
  if (UserModelManager::HasChatBan()) {
    EventBus::Instance().Post(ServerInfoEvent("Kötü sözlü sohbet \nyazışmanızdan dolayı \nsohbet cezası aldınız."));
    return;
  }
  // The keyboard is shared, so an entry still on screen is cancelled before a new one begins.
  if (_keyboard && _keyboard->IsVisible()) _keyboard->Cancel();
  // Lowering this lets Update poll again; it ignores the keyboard while the flag is set.
  _isFinished = false;
  _keyboard = &PlatformServices::Keyboard();
  _keyboard->Open("", false, kCharacterLimit);
}

void ChatManager::Update() {
  if (!_keyboard || _isFinished) return;
  if (_keyboard->Done()) {
    // Set before sending, because Done may still hold on the next frame and the line would go out
    // twice.
    _isFinished = true;
    SendChatMessage(_keyboard->Text());
  } else if (_keyboard->GetStatus() != IKeyboard::Status::Visible) {
    // Cancelled or closed: a later entry on the shared keyboard (a stake on the number pad) is
    // not a chat line.
    _isFinished = true;
  }
}

void ChatManager::SendChatMessage(const std::string& text) {
  if (text.empty() || !mm) return;
  mm->SendChatMessage(text);
}

void ChatManager::ChatMessageResponseEvent(const ChatMessageResponse& message) {
  // With chat off a received line is dropped, not kept for later.
  if (!IsChatOn()) return;
  GameObject* balloon = message.IsMyMessage() ? myBalloon : opponentBalloon;
  Text* line = message.IsMyMessage() ? myChatText : opponentChatText;
  if (!balloon) return;
  // The balloon is opened by scaling, the counterpart of HideBalloon's shrink to 0.
  Tween::Scale(balloon->transform(), 1.0f, 0.3f);
  if (line) line->text = message.Message();
  // Each line schedules its own hiding: the balloon closes 4 seconds after the first line.
  StartTask(HideBalloon(balloon));
}

Task ChatManager::HideBalloon(GameObject* balloon) {
  co_await Task::Wait(kBalloonSeconds);
  Tween::Scale(balloon->transform(), 0.0f, 0.2f);
}
