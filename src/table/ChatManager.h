#pragma once
// The in-game chat: opens the on-screen keyboard, hands the typed line to the chat channel and
// shows each received line in the sender's balloon for 4 seconds.
#include <string>

#include "platform/scene/Behaviour.h"

class GameObject;
class Text;
class Button;
class IKeyboard;
class IMessageManager;
class ChatMessageResponse;

class ChatManager : public Behaviour {
 public:
  IMessageManager* mm = nullptr;
  GameObject* myBalloon = nullptr;
  GameObject* opponentBalloon = nullptr;
  Text* myChatText = nullptr;
  Text* opponentChatText = nullptr;
  Button* toggle = nullptr;

  static constexpr int kCharacterLimit = 30;
  static constexpr double kBalloonSeconds = 4;

  void OpenKeyboard();
  // A non-empty line goes to the chat channel.
  void SendChatMessage(const std::string& text);
  void ChatMessageResponseEvent(const ChatMessageResponse& message);

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  Task HideBalloon(GameObject* balloon);

  IKeyboard* _keyboard = nullptr;
  // The keyboard's entry has been taken.
  bool _isFinished = true;
};
