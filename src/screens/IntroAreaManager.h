#pragma once
// The intro cover: hides the app from start-up until the first login, with three dots that keep
// counting while there is no connection, and covers it again when the connection is lost in a
// way the player must see.
class GameObject;
class Text;
class LoginResponse;
class DisconnectEvent;

class IntroAreaManager {
 public:
  // The cover: scale 1 shown, 0 hidden.
  GameObject* area = nullptr;
  Text* dots = nullptr;

  void ConnectedFlow(const LoginResponse& e);
  void DisconnectFlow(const DisconnectEvent& e);
  bool IsNotConnected() const { return _isNotConnected; }

 private:
  int _count = 0;
  bool _isNotConnected = true;
};
