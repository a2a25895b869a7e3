#pragma once
// The dialog that opens the player's own table: a stake on a slider (or typed on the number
// pad) within the current room's range and the player's chips, and a target score of 21, 51,
// 101, 121 or 151.
#include <array>
#include <cstdint>
#include <string>

#include "platform/scene/Behaviour.h"

class GameObject;
class Slider;
class Text;
class Button;
class IKeyboard;
class ILobbyNetwork;

class CreateTableManager : public Behaviour {
 public:
  static constexpr int kKeyboardLimit = 30;

  GameObject* area = nullptr;
  Slider* betSlider = nullptr;
  Text* betText = nullptr;
  Text* pointText = nullptr;
  Button* leftButton = nullptr;
  Button* rightButton = nullptr;
  Button* create = nullptr;
  Button* close = nullptr;
  Button* keyboardIcon = nullptr;
  ILobbyNetwork* nm = nullptr;
  // The on-screen keyboard service; null: the platform's (PlatformServices::Keyboard).
  IKeyboard* keyboard = nullptr;

  void Show();
  void Close();
  void ClickLeft();
  void ClickRight();
  void BetChanged(float value);
  void OpenKeyboard();
  void CreateTable();
  void PrepareItems();
  void SetPointText();

  int PointIndex() const { return _pointIndex; }
  bool IsFinished() const { return _isFinished; }

 protected:
  void Start() override;
  void Update() override;

 private:
  IKeyboard& Keyboard() const;
  // The typed stake, capped at the player's chips and kept within the room's range.
  void TakeTypedStake(const std::string& typed);

  IKeyboard* _keyboard = nullptr;
  bool _isFinished = true;
  const std::array<std::string, 5> _points{"21", "51", "101", "121", "151"};
  int _pointIndex = 1;
  // The largest stake the slider offers, exact (the slider's float is not above 2^24).
  std::int64_t _maxBet = 0;
};
