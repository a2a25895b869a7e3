#pragma once
// One row of the leaderboard: the player's name, score (in the chips column) and picture.
#include <string>

#include "platform/scene/Behaviour.h"

class Text;
class Image;

class LeaderboardUser : public Behaviour {
 public:
  Text* nameUI = nullptr;
  Text* chipUI = nullptr;
  Image* profile = nullptr;

  void Initalize(const std::string& username, const std::string& ppUrl, const std::string& chip);
};
