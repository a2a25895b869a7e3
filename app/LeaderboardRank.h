#pragma once
// A leaderboard row's rank: full while the row holds a player, faint while the row is blank
// (fewer than 25 players on the board), so the empty places read as free, not as missing names.
#include "platform/scene/Behaviour.h"

class Text;

class LeaderboardRank : public Behaviour {
 public:
  Text* rank = nullptr;
  Text* name = nullptr;
  static constexpr float kBlankOpacity = 0.3f;

 protected:
  void Update() override;
};
