#pragma once
// The 200-chip offer on top of the end screen for watching a rewarded advertisement.
#include <cstdint>

class GameObject;
class Text;
class Button;
class IAdManager;
class ITableNetwork;

class LastChanceManager {
 public:
  GameObject* area = nullptr;
  Button* close = nullptr;
  Button* watch = nullptr;
  Text* text = nullptr;
  Text* buttonText = nullptr;
  IAdManager* am = nullptr;
  ITableNetwork* nm = nullptr;

  // chipAmount: the match's stake; the offer shows only for 1..10000.
  void Show(bool isWinner, std::int64_t chipAmount);
  void Hide();
  void ShowVideo();
  void PrepareTextAndButton(bool isWon, std::int64_t prizeAmount);

 private:
  bool _isWinner = false;
  std::int64_t _chipAmount = 200;
};
