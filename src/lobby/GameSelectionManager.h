#pragma once
// A small chooser of the target score (21 or 51) that starts the search in a room.
#include "platform/scene/Behaviour.h"

class GameObject;
class Button;
class ILobbyNetwork;

class GameSelectionManager : public Behaviour {
 public:
  GameObject* area = nullptr;
  Button* twentyOne = nullptr;
  Button* fiftyOne = nullptr;
  Button* close = nullptr;
  ILobbyNetwork* nm = nullptr;

  // Keeps the room and shows the panel (bound in the scene).
  void Show(int roomId);
  int RoomId() const { return _roomId; }

 protected:
  void Start() override;

 private:
  void Choose(int point);
  void Hide();

  int _roomId = 0;
};
