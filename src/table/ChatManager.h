#pragma once
// The in-game chat: opens the on-screen keyboard, hands the typed line to the chat channel and
// shows received lines in a balloon beside each plate for 4 seconds.
#include <string>

class GameObject;
class Text;
class Button;
class IMessageManager;
class ChatMessageResponse;

class ChatManager {
 public:
  IMessageManager* mm = nullptr;
  GameObject* myBalloon = nullptr;
  GameObject* opponentBalloon = nullptr;
  Text* myChatText = nullptr;
  Text* opponentChatText = nullptr;
  Button* toggle = nullptr;

  void OpenKeyboard();
  void SendChatMessage(const std::string& text);
  void ChatMessageResponseEvent(const ChatMessageResponse& message);

 private:
  bool _isFinished = true;
};
