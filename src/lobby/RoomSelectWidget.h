#pragma once
// The room chooser of the menu: a snapping scroll bar (Carousel) over the room pictures, and the
// prize and entry fee of the room it stands on. It jumps back to the room that suits the
// player's chips whenever the record changes or a room was refused.
#include <cstdint>
#include <string>

#include "platform/scene/Behaviour.h"

class Carousel;
class Text;
class UpdateUserModel;
class InsufficientChipEvent;
class YouAreTooGoodPopupEvent;

class RoomSelectWidget : public Behaviour {
 public:
  Carousel* carousel = nullptr;
  Text* prize = nullptr;
  Text* fee = nullptr;

  // Writes the prize and fee of room `index`; nothing while the catalogue is empty.
  void SetRoomNameAndFee(int index);
  // "#,##0": 12500 → "12,500".
  static std::string formatString(std::int64_t chip);

  void UpdateUserModelFlow(const UpdateUserModel& e);
  void InsufficientChipEventFlow(const InsufficientChipEvent& e);
  void YouAreTooGoodPopupEventFlow(const YouAreTooGoodPopupEvent& e);

 protected:
  void OnEnable() override;
};
