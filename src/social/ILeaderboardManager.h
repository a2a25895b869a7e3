#pragma once
// The leaderboard screen as the screen flow uses it. A null link: no leaderboard yet.
class ILeaderboardManager {
 public:
  virtual ~ILeaderboardManager() = default;
  virtual void Show() = 0;
  virtual void Hide() = 0;
};
