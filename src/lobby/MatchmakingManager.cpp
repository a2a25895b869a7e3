/*
 * Runs the opponent search animation as three cooperating tasks. A start event launches ShowImage,
 * which spins pictures while _matchmaking holds; a match response stores the opponent's texts and
 * launches OpponentFound, which lengthens _ppChangeTime and then clears the flag. That lets
 * ShowImage reveal the opponent while CloseArea waits to hide the screen and post StartMatchEvent.
 * A failure event stops all three tasks, and both endings go through ResetOpponent.
 */
#include "lobby/MatchmakingManager.h"

#include <charconv>
#include <utility>

#include "core/UserModelManager.h"
#include "core/events/LoadingEvent.h"
#include "core/events/MatchmakingFailedEvent.h"
#include "core/events/PlayMmFoundSoundEvent.h"
#include "core/events/PlayMmTickSoundEvent.h"
#include "core/events/StartMatchEvent.h"
#include "core/events/StartMatchmakingEvent.h"
#include "core/utils/ChipUtils.h"
#include "core/TableManager.h"
#include "net/CreateGameResponse.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Resources.h"
#include "platform/scene/Text.h"
#include "platform/tween/Tween.h"
#include "screens/LoadingWidgetManager.h"

namespace {

constexpr double kSlowDownStep = 0.5;
// Seconds between pictures, applied one after the other by OpponentFound; each is longer than the
// one before, and than the normal kSpinSeconds.
constexpr double kSlowDownTimes[] = {0.25, 0.4, 0.8};
constexpr float kVsSeconds = 0.3f;
constexpr double kCloseSeconds = 3;

}  // namespace

void MatchmakingManager::OnEnable() {
  EventBus::Instance().Subscribe(this, &MatchmakingManager::StartMatchmakingFlow);
  EventBus::Instance().Subscribe(this, &MatchmakingManager::CreateGameResponseFlow);
  EventBus::Instance().Subscribe(this, &MatchmakingManager::MatchmakingFailedEventFlow);
}

void MatchmakingManager::Start() {
  _ppList.clear();
  for (int i = 0; i < kStockPictures; ++i) _ppList.push_back("PP/" + std::to_string(i));
  // An in-place shuffle: position i swaps with a random position from i to the end, so each order
  // is equally likely and no picture is lost or repeated.
  for (int i = 0; i < kStockPictures; ++i) {
    std::uniform_int_distribution<int> pick(i, kStockPictures - 1);
    std::swap(_ppList[i], _ppList[pick(_random)]);
  }
}

bool MatchmakingManager::IsActive() const { return area && area->activeSelf(); }

void MatchmakingManager::StartMatchmakingFlow(const StartMatchmakingEvent& e) {
  // One slot at a time: a search right after a failed one must not tick twice.
  StopTask(_showImageTask);
  // An older slow-down still running would change the new spin's pace and clear _matchmaking in
  // the middle of it.
  StopTask(_opponentFoundTask);
  _ppChangeTime = kSpinSeconds;
  // ShowImage tests this flag before its first wait, so it has to be set before the task starts.
  _matchmaking = true;
  _showImageTask = StartTask(ShowImage());

  if (myChips) myChips->text = Utils::ChipUtils::FormatChip(UserModelManager::Chips());
  if (myName) myName->text = UserModelManager::UserName();
  if (getImage && myPP) getImage(UserModelManager::PpUrl(), myPP);

  if (matchChip) {
    auto room = TableManager::GetTable(e.TableId());
    // A table id without a room leaves the stake blank.
    matchChip->text = room ? Utils::ChipUtils::FormatGrouped(room->Bet()) : "";
  }
  for (int i = 0; i < static_cast<int>(roomIcons.size()); ++i)
    if (roomIcons[i]) roomIcons[i]->SetActive(i == TableManager::CurrentRoomId());
  if (area) area->SetActive(true);
}

Task MatchmakingManager::ShowImage() {
  int i = 0;
  while (_matchmaking) {
    // The delay is read afresh each round, so a new pace applies from the next wait; a wait
    // already running keeps its length.
    co_await Task::Wait(_ppChangeTime);
    EventBus::Instance().Post(Events::PlayMmTickSoundEvent());
    // The modulo starts the list over after its last picture: with 50 pictures, tick 50 shows
    // entry 0 again.
    if (opponentPP && !_ppList.empty()) opponentPP->sprite = _ppList[i % _ppList.size()];
    ++i;
  }
  // Reached once OpponentFound has cleared the flag and the current wait has ended. That wait is
  // at most 0.8 seconds, well inside the 3 seconds before CloseArea clears the stored texts.
  if (getImage && opponentPP) getImage(_opponentPpUrl, opponentPP);
  EventBus::Instance().Post(Events::PlayMmTickSoundEvent());
  if (opponentName) opponentName->text = _opponentNameTemp;
  if (opponentChips) {
    // Chips are 64-bit: a rich opponent is shown, not cut off.
    std::int64_t chips = 0;
    // Empty, non-numeric or out-of-range text leaves chips at 0, since from_chars reports an error
    // without throwing or changing the value.
    std::from_chars(_opponentChipsTemp.data(), _opponentChipsTemp.data() + _opponentChipsTemp.size(), chips);
    opponentChips->text = Utils::ChipUtils::FormatGrouped(chips);
  }
}

void MatchmakingManager::CreateGameResponseFlow(const CreateGameResponse& e) {
  if (e.IsReconnect() || e.GameType() == Wire::MatchStart::kFriend || e.GameType() == Wire::MatchStart::kLobby) {
    EventBus::Instance().Post(StartMatchEvent());
    EventBus::Instance().Post(LoadingEvent(false, LoadingWidgetManager::DEFAULT_TEXT));
    return;
  }
  // Copied into members because ShowImage reads them long after this handler has returned.
  _opponentNameTemp = e.OpponentName();
  _opponentChipsTemp = e.OpponentChips();
  _opponentPpUrl = e.OpponentProfileUrl();
  // A second response restarts the slow-down instead of running two side by side.
  StopTask(_opponentFoundTask);
  _opponentFoundTask = StartTask(OpponentFound());
}

Task MatchmakingManager::OpponentFound() {
  // Each delay takes effect after a half-second wait: 0.25 at 0.5 s, 0.4 at 1.0 s and 0.8 at 1.5
  // s. The extra wait below gives the slowest pace its own half second, so the spin ends at 2.0 s.
  for (double next : kSlowDownTimes) {
    co_await Task::Wait(kSlowDownStep);
    _ppChangeTime = next;
  }
  co_await Task::Wait(kSlowDownStep);
  _matchmaking = false;
  if (vs) Tween::Scale(vs->transform(), 1.0f, kVsSeconds).SetEase(Ease::OutBack);
  EventBus::Instance().Post(Events::PlayMmFoundSoundEvent());
  Close(kCloseSeconds);
}

void MatchmakingManager::Close(double duration) {
  // Closing again restarts the countdown, so StartMatchEvent is not posted once per call.
  StopTask(_closeTask);
  _closeTask = StartTask(CloseArea(duration));
}

Task MatchmakingManager::CloseArea(double duration) {
  co_await Task::Wait(duration);
  if (area) area->SetActive(false);
  ResetOpponent();
  EventBus::Instance().Post(StartMatchEvent());
}

void MatchmakingManager::MatchmakingFailedEventFlow(const MatchmakingFailedEvent&) {
  // Nothing of this search may tick, slow down or open the table afterwards.
  StopTask(_showImageTask);
  StopTask(_opponentFoundTask);
  StopTask(_closeTask);
  if (area) area->SetActive(false);
  ResetOpponent();
}

void MatchmakingManager::ResetOpponent() {
  if (vs) {
    // A scale tween still running would enlarge the emblem again after the reset. The zero scale
    // also gives the next versus animation its starting point.
    Tween::KillTweensOf(*vs);
    vs->transform().SetLocalScale(Vector3::zero());
  }
  _matchmaking = false;
  _ppChangeTime = kSpinSeconds;
  _opponentNameTemp.clear();
  _opponentChipsTemp.clear();
  _opponentPpUrl.clear();
  if (opponentName) opponentName->text.clear();
  if (opponentChips) opponentChips->text.clear();
  if (opponentPP) opponentPP->sprite = defaultSprite;
}
