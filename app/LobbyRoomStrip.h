#pragma once
// The room strip of the open-tables screen: lays one icon per room along the strip as its scroll
// bar moves, and when the strip settles on another room, makes that room the current one and
// asks for its open tables.
#include "platform/scene/Behaviour.h"

class Carousel;
class GameObject;
class Slider;
class TableAreaManager;

class LobbyRoomStrip : public Behaviour {
 public:
  static constexpr float kPitch = 300;

  Carousel* carousel = nullptr;
  Slider* scrollbar = nullptr;
  // The parent of the icons (the carousel's object).
  GameObject* icons = nullptr;
  TableAreaManager* tableArea = nullptr;

 protected:
  void Update() override;
};
