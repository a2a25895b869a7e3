/*
 * Stages the end-of-game screen for a win, a loss or a draw, and offers a new match or a rematch.
 * Each Play method picks the result area, fills in name, prize and picture, and starts the task
 * that later slides the buttons into view. These methods do not activate the screen; SetShown
 * does. Hide stops the running tasks and tweens and moves the buttons back, so the next result can
 * play its entrance from the start.
 */
#include "table/GameEndManager.h"

#include <cmath>

#include "core/UserModelManager.h"
#include "core/utils/ChipUtils.h"
#include "core/TableManager.h"
#include "net/ucss/DownloadImageManager.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "platform/tween/Tween.h"
#include "social/IMessageManager.h"
#include "table/ITableNetwork.h"
#include "table/LastChanceManager.h"

namespace {

void SetActive(GameObject* object, bool active) {
  if (object) object->SetActive(active);
}

void SetLocalY(Button* button, float y) {
  if (!button) return;
  Transform& t = button->transform();
  Vector3 position = t.localPosition();
  position.y = y;
  t.SetLocalPosition(position);
}

}  // namespace

void GameEndManager::Start() {
  if (retryMatch) retryMatch->onClick.AddListener([this] { FindMatch(); });
  if (makeDuello) makeDuello->onClick.AddListener([this] { MakeDuelloRequest(); });
}

void GameEndManager::SetShown(bool shown) { gameObject()->SetActive(shown); }

void GameEndManager::ShowOnly(GameObject* area) {
  // Comparing pointers switches on the chosen area and switches off the other two in one pass.
  SetActive(winArea, area == winArea);
  SetActive(loseArea, area == loseArea);
  SetActive(drawArea, area == drawArea);
}

void GameEndManager::SetPrizeText(std::int64_t chips) {
  if (prize) prize->text = Utils::ChipUtils::FormatGrouped(chips);
}

void GameEndManager::PlayWin(const std::string& userName, std::int64_t userPrize) {
  ShowOnly(winArea);
  if (name) name->text = userName;
  // Counted as a fraction of the prize: chips are 64-bit, and the last step shows it exactly.
  SetPrizeText(0);
  // An earlier count still running would write its own numbers into the same text.
  _countUp.Kill();
  // The link ties the count to this object, so it does not outlive the text it writes. For a prize
  // of 1000 a share of 0.25 shows 250.
  _countUp = Tween::Float(0, 1, 1.5f, [this, userPrize](float share) {
    SetPrizeText(static_cast<std::int64_t>(std::llround(static_cast<double>(share) * static_cast<double>(userPrize))));
  }).SetEase(Ease::Linear).SetLink(*gameObject());
  StartTask(ShowCelebration());
  SetActive(confetti3, true);
  DownloadImageManager::GetImage(UserModelManager::PpUrl(), winPP);
  // Hidden at once, since the task below touches the button only after its 1.5 second wait.
  if (makeDuello) makeDuello->gameObject()->SetActive(false);
  StartTask(MoveNewGameAndLeftButton(1.5, true));
}

Task GameEndManager::ShowCelebration() {
  // This wait outlasts the 1.5 second prize count, so the celebration follows the final number.
  co_await Task::Wait(2.0);
  if (confetti1) {
    Tween::Scale(confetti1->transform(), Vector3(300, 300, 300), 0.2f);
    confetti1->SetActive(true);
  }
  if (confetti2) {
    Tween::Scale(confetti2->transform(), Vector3(-300, 300, 300), 0.2f);  // mirrored
    confetti2->SetActive(true);
  }
  if (enstrument1) Tween::Scale(enstrument1->transform(), Vector3(-1, 1, 1), 0.45f).SetEase(Ease::OutExpo);
  if (enstrument2) Tween::Scale(enstrument2->transform(), Vector3(1, 1, 1), 0.45f).SetEase(Ease::OutExpo);
}

void GameEndManager::PlayLose(const std::string& userName, std::int64_t userPrize, bool isBot) {
  ShowOnly(loseArea);
  SetPrizeText(userPrize);
  if (name) name->text = userName;
  DownloadImageManager::GetImage(UserModelManager::OpponentPp(), losePP);
  // Against a bot the buttons come without delay and no rematch is offered; against a person they
  // wait 1.5 seconds.
  StartTask(MoveNewGameAndLeftButton(isBot ? 0 : 1.5, isBot));
}

void GameEndManager::PlayDraw(const std::string& userName, std::int64_t userPrize, bool isBot) {
  if (makeDuello) makeDuello->gameObject()->SetActive(false);
  ShowOnly(drawArea);
  // Each side gets half of the amount in whole chips: 101 shows as 50.
  SetPrizeText(userPrize / 2);
  if (name) name->text = userName;
  DownloadImageManager::GetImage(UserModelManager::OpponentPp(), losePP);
  StartTask(MoveNewGameAndLeftButton(isBot ? 0 : 1.5, true));
}

Task GameEndManager::MoveNewGameAndLeftButton(double duration, bool noRematch) {
  // With 0 the wait is skipped altogether, so the buttons start moving without a pause.
  if (duration > 0) co_await Task::Wait(duration);
  if (makeDuello) {
    // Asked after the wait, so a friendship made meanwhile counts. A friend gets no rematch button
    // here, and without a message manager the opponent counts as no friend.
    bool isFriend = mm && mm->IsFriendCurrentOpponent();
    makeDuello->gameObject()->SetActive(!noRematch && !isFriend);
  }
  if (retryMatch) Tween::LocalMoveY(retryMatch->transform(), kRetryShownY, 1.0f);
  if (returnLobby) Tween::LocalMoveY(returnLobby->transform(), kReturnShownY, 1.0f);
}

void GameEndManager::Hide() {
  // "At once": nothing still sliding, scaling or counting may undo the reset.
  StopAllTasks();
  _countUp.Kill();
  // These tweens run on the objects themselves, so stopping the tasks does not end them; one left
  // alive would undo the scales and positions set below.
  for (GameObject* moving : {enstrument1, enstrument2, confetti1, confetti2})
    if (moving) Tween::KillTweensOf(*moving);
  if (retryMatch) Tween::KillTweensOf(*retryMatch->gameObject());
  if (returnLobby) Tween::KillTweensOf(*returnLobby->gameObject());
  gameObject()->SetActive(false);
  SetActive(winArea, false);
  SetActive(loseArea, false);
  SetActive(confetti1, false);
  SetActive(confetti2, false);
  SetActive(confetti3, false);
  // Keeps the last opponent's picture from showing while the next one loads.
  if (losePP) losePP->sprite = defaultPP;
  if (enstrument1) enstrument1->transform().SetLocalScale(Vector3::zero());
  if (enstrument2) enstrument2->transform().SetLocalScale(Vector3::zero());
  // The slide in MoveNewGameAndLeftButton starts from wherever the button is, so it needs this
  // hidden height to be visible again.
  SetLocalY(retryMatch, kButtonsHiddenY);
  SetLocalY(returnLobby, kButtonsHiddenY);
}

void GameEndManager::ShowLastChance(bool isWon, std::int64_t chip) {
  if (lcm) lcm->Show(isWon, chip);
}

void GameEndManager::FindMatch() {
  // Searches with the room and point of the game just played, so the player need not choose again.
  if (nm) nm->FindMatch(TableManager::CurrentRoomId(), TableManager::CurrentPoint());
}

void GameEndManager::MakeDuelloRequest() {
  if (mm) mm->SendDuelloRequest();
}

