#pragma once
// The matchmaking screen (MatchmakingManager) as the screen flow asks it.
class IMatchmakingScreen {
 public:
  virtual ~IMatchmakingScreen() = default;
  // Whether the search screen is shown.
  virtual bool IsActive() const = 0;
};
