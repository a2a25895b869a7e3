#pragma once
// The swipe carousel of room pictures: a drag past swipeThrustHold pixels moves one room (no
// further than the first or last), a shorter one glides back; every move glides in a third of a
// second. The room shown writes its prize and fee into MenuRoomDetail.
#include <vector>

#include "platform/scene/Behaviour.h"

class GameObject;
class MenuRoomDetail;
class IPointerInput;
class UpdateUserModel;
class InsufficientChipEvent;
class YouAreTooGoodPopupEvent;

class CarouselView : public Behaviour {
 public:
  static constexpr float kGlideSeconds = 0.333f;

  MenuRoomDetail* _menuRoomDetail = nullptr;
  // One picture per room, in catalogue order, side by side under one parent.
  std::vector<GameObject*> images;
  // The visible frame: its width is one picture's width.
  GameObject* view_window = nullptr;
  IPointerInput* pointer = nullptr;

  bool canSwipe = false;
  float image_width = 0;
  float image_gap = 30;
  float swipeThrustHold = 30;
  float lerpTimer = 0;
  float lerpPosition = 0;
  float screenPosition = 0;
  float lastScreenPosition = 0;
  float mousePositionStartX = 0;
  float mousePositionEndX = 0;
  float dragAmount = 0;
  int current_index = 0;

  void GoToIndex(int index);
  void GoToIndexSmooth(int index);
  // Bound to buttons in the scene; both wrap around.
  void GoNext();
  void GoBack();
  void OnSwipeComplete();
  void SetRoomNameAndFee();

  void UpdateUserModelFlow(const UpdateUserModel& e);
  void InsufficientChipEventFlow(const InsufficientChipEvent& e);
  void YouAreTooGoodPopupEventFlow(const YouAreTooGoodPopupEvent& e);

 protected:
  void OnEnable() override;
  void Start() override;
  void Update() override;

 private:
  void GoToSuitable();
  void PlaceImages();
  float Pitch() const { return image_width + image_gap; }
};
