#pragma once
// The player's chat switch; the choice is kept in the "is_open_chat" preference.
class GameObject;
class Button;

class ChatButton {
 public:
  GameObject* open = nullptr;
  GameObject* close = nullptr;
  Button* button = nullptr;

  void InverseChatButton();

 private:
  bool _isChatOpen = true;
};
