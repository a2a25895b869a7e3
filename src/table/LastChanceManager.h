#pragma once
// The offer on top of the end screen: a fixed 200 chips for watching a rewarded advertisement,
// as a refund after a loss (the server pays no bonus after a win, so none is offered). The close
// button comes after 3 seconds.
#include <cstdint>

#include "platform/scene/Behaviour.h"

class GameObject;
class Text;
class Button;
class IAdManager;
class ITableNetwork;

class LastChanceManager : public Behaviour {
 public:
  GameObject* area = nullptr;
  Button* close = nullptr;
  Button* watch = nullptr;
  Text* text = nullptr;
  Text* buttonText = nullptr;
  IAdManager* am = nullptr;
  ITableNetwork* nm = nullptr;

  static constexpr std::int64_t kChipAmount = 200;
  static constexpr std::int64_t kMaxStake = 10000;
  static constexpr double kCloseDelaySeconds = 3;

  // chipAmount: the match's stake; the offer is made only for a stake of 1 to 10000.
  void Show(bool isWinner, std::int64_t chipAmount);
  void Hide();
  void ShowVideo();
  void PrepareTextAndButton(bool isWon, std::int64_t prizeAmount);

  bool IsWinner() const { return _isWinner; }
  std::int64_t ChipAmount() const { return _chipAmount; }

 protected:
  void Start() override;

 private:
  Task ShowCloseLater();
  void Finalize(bool watched);

  bool _isWinner = false;
  std::int64_t _chipAmount = kChipAmount;
  TaskHandle _showClose;
};
