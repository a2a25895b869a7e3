#pragma once
// The player's own plate on the menu: name, chips (the chip formatter) and picture, kept in step
// with the player's record.
#include <string>

#include "platform/scene/Behaviour.h"

class Text;
class Image;

class MenuPlate : public Behaviour {
 public:
  Text* name = nullptr;
  Text* chips = nullptr;
  Image* picture = nullptr;

 protected:
  void Update() override;

 private:
  std::string _pictureUrl;
};
