#pragma once
// One of the ten slots of the open-tables screen: either a table another player waits at (its
// free seat joins) or an empty table with a suggested stake (either seat opens it, target 51).
#include <cstdint>
#include <functional>
#include <string>

#include "core/models/TableViewModel.h"
#include "platform/scene/Behaviour.h"

class Text;
class Image;
class Button;
class ILobbyNetwork;

class LobbyTableView : public Behaviour {
 public:
  static inline const std::string POINTS_PREFIX = "Bitiş Puanı : ";
  static constexpr int kDefaultPoints = 51;

  Text* username = nullptr;
  Image* pp = nullptr;
  Text* bet = nullptr;
  Text* points = nullptr;
  Button* sitButtonLeft = nullptr;
  Button* sitButtonRight = nullptr;
  ILobbyNetwork* nm = nullptr;
  // Loads a picture address into an image (the image cache; an empty address shows the default
  // picture); null: pictures are not loaded.
  std::function<void(const std::string& url, Image* image)> getImage;

  // Empty slot number `id` of the current room.
  void Initialize(int id);
  // A table another player opened.
  void Initialize(const Models::TableViewModel& model);
  void CreateGame();
  void JoinGame();

  // The stake an empty slot `id` offers in the current room.
  static std::int64_t SlotStake(int id);

  const std::string& GameId() const { return _gameId; }
  std::int64_t BetParam() const { return _betParam; }
  int GamePoints() const { return _gamePoints; }

 private:
  std::string _gameId;
  std::int64_t _betParam = 0;
  int _gamePoints = kDefaultPoints;
};
