#pragma once
// The matchmaking screen: the player's plate, the room's stake and, opposite, a slot machine of
// stock pictures that ticks while the server searches, slows down over two seconds once the
// opponent is found, stops on the opponent with the versus emblem, and three seconds later
// opens the table (StartMatchEvent). Resumed, friend and lobby matches skip it.
//
// Lives on an object that stays active (its tasks start before `area` is shown).
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "screens/IMatchmakingScreen.h"

class GameObject;
class Image;
class Text;
class StartMatchmakingEvent;
class CreateGameResponse;
class MatchmakingFailedEvent;

class MatchmakingManager : public Behaviour, public IMatchmakingScreen {
 public:
  static constexpr int kStockPictures = 50;
  static constexpr double kSpinSeconds = 0.1;

  GameObject* area = nullptr;
  Image* myPP = nullptr;
  Image* opponentPP = nullptr;
  GameObject* vs = nullptr;
  Text* myName = nullptr;
  Text* myChips = nullptr;
  Text* opponentName = nullptr;
  Text* opponentChips = nullptr;
  Text* matchChip = nullptr;
  // The picture (a Resources name) of the opponent plate while there is no opponent.
  std::string defaultSprite = "PP/defaultpp";
  // One icon per room, in catalogue order.
  std::vector<GameObject*> roomIcons;
  // Loads a picture address into an image (the image cache); null: pictures are not loaded.
  std::function<void(const std::string& url, Image* image)> getImage;

  void StartMatchmakingFlow(const StartMatchmakingEvent& e);
  void CreateGameResponseFlow(const CreateGameResponse& e);
  void MatchmakingFailedEventFlow(const MatchmakingFailedEvent& e);
  bool IsActive() const override;
  void Close(double duration);

  bool IsMatchmaking() const { return _matchmaking; }
  double PpChangeTime() const { return _ppChangeTime; }
  const std::vector<std::string>& PpList() const { return _ppList; }

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  Task ShowImage();
  Task OpponentFound();
  Task CloseArea(double duration);
  // Back to the empty opponent plate and a hidden emblem.
  void ResetOpponent();

  std::vector<std::string> _ppList;
  std::string _opponentNameTemp;
  std::string _opponentChipsTemp;
  std::string _opponentPpUrl;
  bool _matchmaking = true;
  double _ppChangeTime = kSpinSeconds;
  TaskHandle _showImageTask;
  TaskHandle _opponentFoundTask;
  TaskHandle _closeTask;
  std::mt19937 _random{std::random_device{}()};
};
