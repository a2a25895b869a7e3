/*
 * Serves three leaderboards through one set of rows. A tab press goes to Fill, which makes the tab
 * current, highlights it and asks for its list; the answer reaches Apply, which writes the records
 * by rank and blanks the rows past the count. _currentButton decides whether a request goes out,
 * so pressing the current tab sends nothing.
 */
#include "social/LeaderboardManager.h"

#include <nlohmann/json.hpp>

#include "Leaderboard.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "social/LeaderboardUser.h"

namespace {
constexpr const char* kSelectedFace = "UI/button";
constexpr const char* kTabFace = "UI/button_dark";
constexpr Color kInkOnGold = Color::FromBytes(74, 42, 4);
}  // namespace

void LeaderboardManager::Awake() {
  if (back)
    back->onClick.AddListener([this] {
      Hide();
      if (onClosed) onClosed();
    });
  if (allTime) allTime->onClick.AddListener([this] { FillLeaderboard(); });
  if (weekly) weekly->onClick.AddListener([this] { FillWeeklyLeaderboard(); });
  if (daily) daily->onClick.AddListener([this] { FillDailyLeaderboard(); });
}

void LeaderboardManager::Show() {
  if (area) area->SetActive(true);
  // After a visit to another tab this asks for the all-time list again. If all time is still
  // current, Fill returns at once and the rows keep their contents.
  FillLeaderboard();
  Select(allTime);
}

void LeaderboardManager::Hide() {
  if (area) area->SetActive(false);
}

void LeaderboardManager::FillLeaderboard() { Fill(allTime, kAllTimeId); }
void LeaderboardManager::FillWeeklyLeaderboard() { Fill(weekly, kWeeklyId); }
void LeaderboardManager::FillDailyLeaderboard() { Fill(daily, kDailyId); }

void LeaderboardManager::Fill(Button* tab, const std::string& leaderboardId) {
  if (_currentButton == tab) return;
  // Set before the request, so a second press while the answer is on its way does not send
  // another.
  _currentButton = tab;
  Select(tab);
  if (!requestLeaderboard) return;
  std::weak_ptr<int> alive = _alive;
  requestLeaderboard(leaderboardId, [this, alive](const Records& records, int count) {
    if (alive.lock()) Apply(records, count);
  });
}

void LeaderboardManager::Apply(const Records& records, int count) {
  for (const auto& record : records) {
    // A record of rank r fills row r - 1; a rank outside the table is dropped.
    if (record.rank < 1 || record.rank > static_cast<std::int64_t>(Users.size())) continue;
    LeaderboardUser* row = Users[static_cast<std::size_t>(record.rank - 1)];
    if (!row) continue;
    auto metadata = Wire::LeaderboardMetadata::Read(record.metadata);
    row->Initalize(metadata.displayName, metadata.pp, std::to_string(record.score));
  }
  if (count > kRows - 1) return;
  // With a count of 10 and 25 rows, rows 10 to 24 (ranks 11 to 25) are blanked. A negative count
  // is taken as 0 and blanks them all, including rows just filled.
  for (std::size_t i = static_cast<std::size_t>(count < 0 ? 0 : count); i < Users.size(); ++i)
    if (Users[i]) Users[i]->Initalize("", "", "");
}

void LeaderboardManager::Select(Button* tab) {
  for (Button* b : {allTime, weekly, daily}) {
    if (!b) continue;
    if (auto* face = b->gameObject()->GetComponent<Image>()) face->sprite = b == tab ? kSelectedFace : kTabFace;
    // Dark ink on the gold face of the current tab, white on the others.
    if (GameObject* label = b->gameObject()->Find("Label"))
      if (auto* text = label->GetComponent<Text>()) text->color = b == tab ? kInkOnGold : Color::white();
  }
}
