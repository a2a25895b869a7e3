#pragma once
// The leaderboard screen: three tabs (all time, this week, today), each the 25 best players of
// one of the game server's leaderboards, in rank order. A tab already shown is not asked for
// again, also when the screen is opened anew; the current tab stays highlighted.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Leaderboard.h"
#include "platform/scene/Behaviour.h"
#include "social/ILeaderboardManager.h"

class Button;
class GameObject;
class LeaderboardUser;

class LeaderboardManager : public Behaviour, public ILeaderboardManager {
 public:
  static constexpr int kRows = 25;
  static constexpr const char* kAllTimeId = "top25";
  static constexpr const char* kWeeklyId = "top25weekly";
  static constexpr const char* kDailyId = "top25daily";

  using Records = std::vector<Wire::LeaderboardRecord>;
  using Callback = std::function<void(const Records& records, int count)>;
  // Lists a leaderboard by id (NetworkManager::GetLeaderboard and its siblings); the callback is
  // not called when the list fails.
  std::function<void(const std::string& leaderboardId, Callback callback)> requestLeaderboard;
  // Undoes UIManager's menu hiding when the screen's own back button closes it.
  std::function<void()> onClosed;

  std::vector<LeaderboardUser*> Users;  // row i shows rank i + 1
  GameObject* area = nullptr;
  Button* back = nullptr;
  Button* allTime = nullptr;
  Button* daily = nullptr;
  Button* weekly = nullptr;

  void Show() override;
  void Hide() override;
  void FillLeaderboard();
  void FillWeeklyLeaderboard();
  void FillDailyLeaderboard();
  Button* CurrentButton() const { return _currentButton; }

 protected:
  void Awake() override;

 private:
  void Fill(Button* tab, const std::string& leaderboardId);
  void Select(Button* tab);
  void Apply(const Records& records, int count);

  Button* _currentButton = nullptr;
  // A list answered after this screen is gone does nothing.
  std::shared_ptr<int> _alive = std::make_shared<int>(0);
};
