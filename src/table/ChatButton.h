#pragma once
// The player's chat switch; the choice is kept in the "is_open_chat" preference ("1" on, the
// default, "0" off).
#include "platform/scene/Behaviour.h"

class GameObject;
class Button;

class ChatButton : public Behaviour {
 public:
  GameObject* open = nullptr;
  GameObject* close = nullptr;
  Button* button = nullptr;

  void InverseChatButton();
  bool IsChatOpen() const { return _isChatOpen; }

 protected:
  void Start() override;

 private:
  void ShowLook();

  bool _isChatOpen = true;
};
