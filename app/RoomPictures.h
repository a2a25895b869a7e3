#pragma once
// The room catalogue arrives with every login: this keeps one picture per room in the menu's
// swipe carousel, one icon per room on the open tables' room strip and the matchmaking screen,
// and one table background per room, in catalogue order.
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"

class GameObject;
class CarouselView;
class UIManager;
class MatchmakingManager;
class UpdateUserModel;

class RoomPictures : public Behaviour {
 public:
  CarouselView* carouselView = nullptr;
  // Parents of the per-room objects (null: that set is not built).
  GameObject* carouselImages = nullptr;
  GameObject* stripIcons = nullptr;
  GameObject* matchmakingIcons = nullptr;
  GameObject* tableBackgrounds = nullptr;
  UIManager* um = nullptr;
  MatchmakingManager* matchmaking = nullptr;

  int RoomCount() const { return _built; }
  // Builds the sets for the catalogue now (again only when its length changed).
  void Rebuild();
  void UpdateUserModelFlow(const UpdateUserModel& e);

 protected:
  void OnEnable() override;

 private:
  static std::vector<GameObject*> Replace(GameObject* parent, int count,
                                          GameObject* (*make)(GameObject* parent, int room));

  int _built = 0;
};
