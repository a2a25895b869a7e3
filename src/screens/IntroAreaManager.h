#pragma once
// The intro cover: hides the app from start-up until the first login, with three dots that keep
// counting while there is no connection, and covers it again when the connection is lost in a
// way the player must see.
#include "platform/scene/Behaviour.h"

class GameObject;
class Text;
class LoginResponse;
class DisconnectEvent;

class IntroAreaManager : public Behaviour {
 public:
  static constexpr double kDotSeconds = 0.5;
  static constexpr float kLiftSeconds = 0.5f;

  // The cover: scale 1 shown, 0 hidden.
  GameObject* area = nullptr;
  Text* dots = nullptr;

  void ConnectedFlow(const LoginResponse& e);
  void DisconnectFlow(const DisconnectEvent& e);
  bool IsNotConnected() const { return _isNotConnected; }

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  Task DotsRoutine();

  TaskHandle _dots;
  int _count = 0;
  bool _isNotConnected = true;
};
