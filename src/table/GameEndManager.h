#pragma once
// The end screen of a match (this manager's own object): the win panel with its count-up,
// confetti and instruments, or the loss or draw panel with the opponent's picture; then the
// play-again, back and rematch buttons slide in.
#include <cstdint>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/tween/Tween.h"

class GameObject;
class Text;
class Image;
class Button;
class IMessageManager;
class ITableNetwork;
class LastChanceManager;

class GameEndManager : public Behaviour {
 public:
  ITableNetwork* nm = nullptr;
  IMessageManager* mm = nullptr;
  LastChanceManager* lcm = nullptr;

  GameObject* winArea = nullptr;
  GameObject* loseArea = nullptr;
  GameObject* drawArea = nullptr;
  Text* name = nullptr;
  // The chips, grouped as "#,##0".
  Text* prize = nullptr;
  Image* winPP = nullptr;
  Image* losePP = nullptr;
  // The picture put back into losePP on hiding.
  std::string defaultPP = "PP/defaultpp";
  GameObject* enstrument1 = nullptr;
  GameObject* enstrument2 = nullptr;
  GameObject* confetti1 = nullptr;
  GameObject* confetti2 = nullptr;
  GameObject* confetti3 = nullptr;
  Button* retryMatch = nullptr;
  Button* returnLobby = nullptr;
  Button* makeDuello = nullptr;

  static constexpr float kButtonsHiddenY = -280;
  static constexpr float kRetryShownY = -860;
  static constexpr float kReturnShownY = -700;

  // userName: the player's own name; userPrize: the chips won.
  void PlayWin(const std::string& userName, std::int64_t userPrize);
  // userName: the opponent's name; userPrize: the stake; isBot: the winner was a bot.
  void PlayLose(const std::string& userName, std::int64_t userPrize, bool isBot);
  // Half the stake is shown; the screen flow passes isBot of the empty winner id (true).
  void PlayDraw(const std::string& userName, std::int64_t userPrize, bool isBot);
  void Hide();
  void ShowLastChance(bool isWon, std::int64_t chip);
  void FindMatch();
  void MakeDuelloRequest();

 protected:
  void Start() override;

 private:
  Task ShowCelebration();
  // noRematch: the rematch button stays hidden.
  Task MoveNewGameAndLeftButton(double duration, bool noRematch);
  void ShowOnly(GameObject* area);
  void SetPrizeText(std::int64_t chips);
  static void LoadPicture(const std::string& url, Image* image);

  Tween _countUp;
};
