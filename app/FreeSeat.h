#pragma once
// An open-tables slot without a waiting player shows a free seat where a player's picture would
// be, not a face: the slot hides its name while it is empty, and the picture follows.
#include "platform/scene/Behaviour.h"

class Image;
class Text;

class FreeSeat : public Behaviour {
 public:
  static constexpr const char* kPicture = "UI/seat";
  Image* picture = nullptr;
  Text* username = nullptr;

 protected:
  void Update() override;
};
