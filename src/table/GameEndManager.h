#pragma once
// The end screen of a match: the win panel with its count-up, confetti and instruments, or the
// loss / draw panel with the opponent's picture; then play-again, back and rematch buttons.
#include <cstdint>
#include <string>

class GameObject;
class Text;
class Image;
class Button;
class IMessageManager;
class ITableNetwork;
class LastChanceManager;

class GameEndManager {
 public:
  ITableNetwork* nm = nullptr;
  IMessageManager* mm = nullptr;
  LastChanceManager* lcm = nullptr;

  GameObject* winArea = nullptr;
  GameObject* loseArea = nullptr;
  GameObject* drawArea = nullptr;
  Text* name = nullptr;
  Text* prize = nullptr;
  Image* winPP = nullptr;
  Image* losePP = nullptr;
  // The picture (resource path) put back into losePP on hiding.
  std::string defaultPP;
  GameObject* enstrument1 = nullptr;
  GameObject* enstrument2 = nullptr;
  GameObject* confetti1 = nullptr;
  GameObject* confetti2 = nullptr;
  GameObject* confetti3 = nullptr;
  Button* retryMatch = nullptr;
  Button* returnLobby = nullptr;
  Button* makeDuello = nullptr;

  // userName: the player's own name; userPrize: the chips won.
  void PlayWin(const std::string& userName, std::int64_t userPrize);
  // userName: the opponent's name; userPrize: the stake; isBot: the winner was a bot.
  void PlayLose(const std::string& userName, std::int64_t userPrize, bool isBot);
  void PlayDraw(const std::string& userName, std::int64_t userPrize, bool isBot);
  void Hide();
  void ShowLastChance(bool isWon, std::int64_t chip);
  void FindMatch();
  void MakeDuelloRequest();
};
