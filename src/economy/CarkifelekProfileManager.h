#pragma once
// The player's strip on the prize wheel: chips, name and picture, and the "-stake" and
// "+prize" texts that fly into the chip total.
#include <cstdint>
#include <functional>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/scene/Vector3.h"

class Image;
class Text;

class CarkifelekProfileManager : public Behaviour {
 public:
  Text* chips = nullptr;
  Text* username = nullptr;
  Text* winPrize = nullptr;
  Text* lostPrize = nullptr;
  Image* pp = nullptr;
  // Loads a picture address into an image; null: the picture is left as it is.
  std::function<void(const std::string& url, Image* image)> getImage;

  void Show();
  void WinChipAnimation(std::int64_t prize);
  void LostChipsAnimation(std::int64_t prize);

 protected:
  void Start() override;

 private:
  void Fly(Text* text, const std::string& sign, std::int64_t prize, Vector3 restingPosition);

  Vector3 _firstWinPrizePosition;
  Vector3 _firstLostPrizePosition;
};
