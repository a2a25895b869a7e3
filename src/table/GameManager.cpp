/*
 * Bus messages come in through the handlers and go out as orders to the card view and as new
 * events. A match start launches the CreateGame task; until it has laid out the table, throws,
 * refusals, refills, new rounds and the end of the game are stored as closures, which the task
 * then replays. Outside that window the same closures run at once, and some start tasks of their
 * own that pause for animations. Turn, pile count and points live in fields whose setters also
 * post them to the displays. After a capture the turn comes back from the card view as
 * SetTurnEvent.
 */
#include "table/GameManager.h"

#include "Protocol.h"
#include "core/UserModelManager.h"
#include "core/events/EndGameEvent.h"
#include "core/events/LoadingEvent.h"
#include "core/events/PistiSoundEvent.h"
#include "core/events/PlayMyTimer.h"
#include "core/events/PlayOpponentTimer.h"
#include "core/events/PlayWithFriendEvent.h"
#include "core/events/SetTurnEvent.h"
#include "core/events/ShowDuelloResponse.h"
#include "core/events/ThrowCardEvent.h"
#include "core/events/UpdateMyPoint.h"
#include "core/events/UpdateOpponentPoint.h"
#include "core/events/UpdatePileCountEvent.h"
#include "core/events/WaitingForDuello.h"
#include "core/persistentlog/PistiLogger.h"
#include "core/TableManager.h"
#include "net/CreateGameResponse.h"
#include "net/CreateNextRoundResponse.h"
#include "net/EndGameResponse.h"
#include "net/NextMoveResponse.h"
#include "net/ThrownCardResponse.h"
#include "net/WrongThrowResponse.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/tween/Sequence.h"
#include "social/IInviteFriendManager.h"
#include "social/IMessageManager.h"
#include "social/IProfileManager.h"
#include "table/CardManager.h"
#include "table/FirstClosedCards.h"
#include "table/ITableNetwork.h"
#include "table/ITablePopups.h"
#include "table/ITableScreenFlow.h"

namespace {
// The deck holds 53 minus what the server counts; every new deal takes 8 from it.
constexpr int kDeckBase = 53;
constexpr int kCardsPerDeal = 8;
}  // namespace

void GameManager::OnEnable() {
  EventBus& bus = EventBus::Instance();
  bus.Subscribe(this, &GameManager::CreateGameResponseEvent);
  bus.Subscribe(this, &GameManager::ThrowCard);
  bus.Subscribe(this, &GameManager::WrongThrow);
  bus.Subscribe(this, &GameManager::ThrownCardResponseEvent);
  bus.Subscribe(this, &GameManager::NextMove);
  bus.Subscribe(this, &GameManager::PrepareGameEnd);
  // PrepareTurnState is overloaded, so the event type is named here to pick the bus handler and
  // not the bool version.
  bus.Subscribe<SetTurnEvent>(this, &GameManager::PrepareTurnState);
  bus.Subscribe(this, &GameManager::PlayWithFriendEventFlow);
  bus.Subscribe(this, &GameManager::WaitingForDuelloFlow);
  bus.Subscribe(this, &GameManager::CreateNextRoundFlow);
}

void GameManager::Start() {
  if (myAreaButton) myAreaButton->onClick.AddListener([this] { OpenMyProfile(); });
  if (opponentAreaButton) opponentAreaButton->onClick.AddListener([this] { OpenOpponentProfile(); });
}

// --- handlers -------------------------------------------------------------------------------

void GameManager::CreateGameResponseEvent(const CreateGameResponse& response) {
  // A second start replaces a deal that is still waiting; otherwise both tasks would lay out the
  // table.
  StopTask(_createGame);
  // The new start (a resumed match included) carries the whole table: whatever was held for an
  // earlier deal is in it already.
  _heldMessages.clear();
  // Set before the task starts, because the task itself clears the flag at its end through
  // ApplyHeldMessages.
  _dealPending = true;
  _createGame = StartTask(CreateGame(response));
}

void GameManager::ThrowCard(const ThrowCardEvent& event) {
  // Untappable at once and the opponent's timer runs, before the server has judged the throw.
  PrepareTurnState(false);
  int cardNo = event.GetCardNo();
  if (!Protocol::IsValidCard(cardNo)) return;  // a card object the card manager did not make
  if (nm) nm->ThrowCard(cardNo);
  // The card flies to the pile at once; a refused throw brings it back (WrongThrow).
  SendToPileMyCard(cardNo);
}

void GameManager::WrongThrow(const WrongThrowResponse& response) {
  // The closure copies the response: it may run seconds later, when the handler's reference is no
  // longer valid. The card returns to the hand before the turn state is set, so that the tap state
  // is applied with the card back in place.
  ApplyAfterDeal([this, response] {
    if (cm) cm->BackToHandWrongCard(response.GetCardList());
    PrepareTurnState(response.IsMyTurn());
  });
}

void GameManager::ThrownCardResponseEvent(const ThrownCardResponse& response) {
  // A held throw starts its task when it is released, so the one-second pause in ThrownCard counts
  // from the release and not from the arrival.
  ApplyAfterDeal([this, response] { StartTask(ThrownCard(response)); });
}

void GameManager::NextMove(const NextMoveResponse& response) {
  ApplyAfterDeal([this, response] {
    // A refill within the round: with 40 cards shown, the count drops to 32. The turn itself stays
    // as it was; PrepareTurnState is repeated so that the newly made cards get their tap state.
    SetPileCount(_pileCount - kCardsPerDeal);
    if (cm) cm->CreateHand(response.getCardList(), response.getOpponentCardCount(), false);
    PrepareTurnState(_isMyTurn);
  });
}

void GameManager::PrepareGameEnd(const EndGameResponse& response) {
  ApplyAfterDeal([this, response] { StartTask(EndGame(response)); });
}

void GameManager::PrepareTurnState(const SetTurnEvent& event) { PrepareTurnState(event.IsMyTurn()); }

void GameManager::PlayWithFriendEventFlow(const PlayWithFriendEvent& event) {
  // Both conditions must hold to ignore the request: a match is running and the table screen is
  // shown. With no screen flow set, the panel opens.
  if (_isGameStart && um && um->IsActiveGameArea()) return;
  if (inviteFriendArea) inviteFriendArea->SetActive(true);
  if (inviteFriendManager) {
    inviteFriendManager->Show();
    // Without a user id the panel just opens and the player chooses there.
    if (!event.Uid().empty()) inviteFriendManager->SendPlayTogether(event.Uid());
  }
}

void GameManager::WaitingForDuelloFlow(const WaitingForDuello&) {
  // Restarted on each request, so the ten seconds count from the latest one.
  StopTask(_duelloWaiting);
  _duelloWaiting = StartTask(QuitDuelloWaiting());
}

void GameManager::CreateNextRoundFlow(const CreateNextRoundResponse& response) {
  ApplyAfterDeal([this, response] { StartTask(CreateNextRound(response)); });
}

void GameManager::ApplyAfterDeal(std::function<void()> apply) {
  // A deal task that was stopped (its object deactivated) will never release what it held.
  if (_dealPending && IsTaskRunning(_createGame)) {
    _heldMessages.push_back(std::move(apply));
    return;
  }
  // What is left in the queue belongs to a deal that stopped before its replay, so it is dropped
  // and not applied to the present table.
  _dealPending = false;
  _heldMessages.clear();
  apply();
}

void GameManager::ApplyHeldMessages() {
  _dealPending = false;
  while (!_heldMessages.empty()) {
    // Moved out and removed before the call, so the closure stays alive while it runs even if it
    // changes the queue.
    std::function<void()> apply = std::move(_heldMessages.front());
    _heldMessages.pop_front();
    apply();
  }
}

// --- operations -----------------------------------------------------------------------------

void GameManager::PrepareTurnState(bool isMyTurn) {
  // Stored first, because PostTimers reads the field.
  _isMyTurn = isMyTurn;
  PostTimers();
  if (cm) cm->SetCardState(isMyTurn);
}

void GameManager::PostTimers() {
  // Both events carry the same flag, one of them negated, so exactly one timer is told to run.
  EventBus::Instance().Post(PlayOpponentTimer(!_isMyTurn));
  EventBus::Instance().Post(PlayMyTimer(_isMyTurn));
}

void GameManager::SetPileCount(int count) {
  // The field is written before the post, so a listener that asks PileCount() already gets the new
  // value. The two point setters keep the same order.
  _pileCount = count;
  EventBus::Instance().Post(UpdatePileCountEvent(count));
}

void GameManager::SetMyPoints(int points) {
  _myPoints = points;
  EventBus::Instance().Post(UpdateMyPoint(std::to_string(points)));
}

void GameManager::SetOpponentPoints(int points) {
  _opponentPoints = points;
  EventBus::Instance().Post(UpdateOpponentPoint(std::to_string(points)));
}

bool GameManager::IsMe(const std::string& playerId) const {
  // An empty id counts as "not me" even when the own user id is empty too; the plain comparison
  // would call those two equal.
  return !playerId.empty() && playerId == UserModelManager::UserId();
}

// getPoints() belongs to whoever made the capture and OtherPoints() to the other player, so the
// setters swap with the side. If the opponent captures with 10 and 3, the opponent's display shows
// 10 and mine 3. CollectFlow reads the points the same way.
void GameManager::PistiFlow(const ThrownCardResponse& response) {
  bool mine = IsMe(response.getWhosePisti());
  EventBus::Instance().Post(Events::PistiSoundEvent(mine));
  if (mine) {
    if (cm) cm->CollectPileForMe();
    SetMyPoints(response.getPoints());
    SetOpponentPoints(response.OtherPoints());
  } else {
    if (cm) cm->CollectPileForOpponent();
    SetOpponentPoints(response.getPoints());
    SetMyPoints(response.OtherPoints());
  }
  PlayPistiAnimation();
}

void GameManager::CollectFlow(const ThrownCardResponse& response) {
  if (IsMe(response.getWhoseCollect())) {
    // Gives one showing per round: the flag is cleared here and set again by CreateNextRound or by
    // a new match that is not a resumed one.
    if (_isFirstCollect) {
      if (firstClosedCards && cm) firstClosedCards->Show(cm->firstThreeCards());
      _isFirstCollect = false;
    }
    if (cm) cm->CollectPileForMe();
    SetMyPoints(response.getPoints());
    SetOpponentPoints(response.OtherPoints());
  } else {
    // The closed cards are shown only to whoever makes the round's first capture.
    _isFirstCollect = false;
    if (cm) cm->CollectPileForOpponent();
    SetOpponentPoints(response.getPoints());
    SetMyPoints(response.OtherPoints());
  }
}

void GameManager::PlayPistiAnimation() {
  if (!pistiArea) return;
  Transform& banner = pistiArea->transform();
  // Runs 1.4 seconds in all: 0.2 growing, 1 standing, 0.2 shrinking. The banner is hidden by its
  // zero scale and its object stays active. Nothing waits for the sequence.
  Sequence::Create()
      .Append(Tween::Scale(banner, 1.0f, 0.2f).SetEase(Ease::Flash))
      .AppendInterval(1.0f)
      .Append(Tween::Scale(banner, 0.0f, 0.2f).SetEase(Ease::Flash));
}

void GameManager::SendToPileMyCard(int cardNo) {
  if (cm) cm->SendToPileFromMyCard(cardNo);
}

void GameManager::SendToPileOpponentCard(int cardNo) {
  if (cm) cm->SendToPileFromOpponentCard(cardNo);
}

void GameManager::OpenMyProfile() {
  if (nm) nm->ProfileInfoRequest(UserModelManager::UserId());
}

void GameManager::OpenOpponentProfile() {
  // Both the bot id and the stored model are needed. A bot id without a model falls through to the
  // server request.
  if (UserModelManager::IsBot(_opponentId) && _botModel) {
    // The bot's profile came with the match: no server call.
    if (prom) {
      prom->ShowBot(BotProfile{_botModel->Username(), _botModel->Chip(), _botModel->WinCount(),
                               _botModel->LoseCount(), _botModel->TotalCount(), _botModel->ImageUrl()});
    }
    return;
  }
  // The id is empty before the first deal and after EndGame, and the button then does nothing.
  if (nm && !_opponentId.empty()) nm->ProfileInfoRequest(_opponentId);
}

void GameManager::LeaveGame() {
  if (pm) pm->ShowLeaveGameArea();
}

void GameManager::CancelGame() {
  if (inviteFriendManager) inviteFriendManager->Hide(true);
  if (inviteFriendArea) inviteFriendArea->SetActive(false);
}

// --- tasks ----------------------------------------------------------------------------------

Task GameManager::CreateGame(CreateGameResponse response) {
  _isGameStart = true;
  TableManager::SetFromLobby(false);
  bool isReconnect = response.IsReconnect();
  if (!isReconnect) {
    _isFirstCollect = true;
    if (response.GameType() == Wire::MatchStart::kNormal) {
      // The matchmaking screen plays its opponent-found sequence meanwhile.
      co_await Task::Wait(5.0);
    } else {
      EventBus::Instance().Post(LoadingEvent(false, kLoadingText));
    }
  } else if (response.MyPoints() > 0 || response.OpponentPoints() > 0) {
    // Points on either side mean that a capture has already happened, so the closed cards are not
    // offered again. At 0 to 0 the flag keeps the value it had.
    _isFirstCollect = false;
  }
  if (!isReconnect) {
    if (inviteFriendManager) inviteFriendManager->Hide(false);
    if (inviteFriendArea) inviteFriendArea->SetActive(false);
  }
  // Calls off the duel timeout. Up to this point _isGameStart, set at the top, already keeps that
  // task from posting.
  StopTask(_duelloWaiting);
  // A server count of 13 gives 53 - 13 = 40 cards on the deck display.
  SetPileCount(kDeckBase - response.TotalCardCount());
  _isMyTurn = response.IsMyTurn();
  // Only the timers are posted here. The tap state has to wait until CreateHand has made the
  // cards, which is why PrepareTurnState follows below.
  PostTimers();
  SetMyPoints(response.MyPoints());
  SetOpponentPoints(response.OpponentPoints());
  if (cm) {
    cm->CreatePile(response.GetPileList(), isReconnect);
    cm->CreateHand(response.GetCardList(), response.GetOpponentCardCount(), isReconnect);
  }
  PrepareTurnState(_isMyTurn);
  _opponentId = response.OpponentId();
  if (mm) mm->JoinChat(_opponentId);
  if (chatToggleArea) chatToggleArea->SetActive(true);
  _botModel = response.BotModel();
  // The cards fly out of the deck first: an opening throw then leaves the opponent's dealt fan.
  if (cm && cm->IsDealing()) co_await Task::While([this] { return cm->IsDealing(); });
  // The last step, so that the held messages find the pile, the hand, the turn and the opponent's
  // id in place.
  ApplyHeldMessages();
}

Task GameManager::ThrownCard(ThrownCardResponse response) {
  bool mine = IsMe(response.getPlayerId());
  if (mine) {
    // Normally the card flew when it was tapped; the view then finds nothing left to move.
    SendToPileMyCard(response.getCardNo());
  } else {
    // An opponent's card never waits for a running capture.
    if (cm) cm->SetPlayingAnimationFlag(false);
    SendToPileOpponentCard(response.getCardNo());
  }
  // Gives the thrown card time to reach the pile before a capture takes the pile away.
  co_await Task::Wait(1.0);
  // Tested before the plain capture, so a response with both flags set runs PistiFlow alone.
  if (response.isPisti()) {
    PistiLogger::Log("Pisti!!");
    PistiFlow(response);
  } else if (response.isCollect()) {
    PistiLogger::Log("Collect!");
    CollectFlow(response);
  } else {
    // A plain throw passes the turn: after my card it is the opponent's, after the opponent's it
    // is mine.
    PrepareTurnState(!mine);
  }
  // After a capture the card view posts SetTurnEvent when the pile has flown.
}

Task GameManager::CreateNextRound(CreateNextRoundResponse response) {
  if (newRoundArea) Tween::Scale(newRoundArea->transform(), 1.0f, 0.5f);
  co_await Task::Wait(2.0);
  if (newRoundArea) Tween::Scale(newRoundArea->transform(), 0.0f, 0.25f);
  // The old round's last capture may still be in flight, and the new pile must not be laid out
  // under it.
  if (cm && cm->IsPlayingAnimation()) co_await Task::While([this] { return cm->IsPlayingAnimation(); }, 0.1);
  // Reset after the waits, because a ThrownCard task of the old round may still reach CollectFlow
  // during them and clear the flag.
  _isFirstCollect = true;
  SetPileCount(kDeckBase - response.TotalCardCount());
  _isMyTurn = response.IsMyTurn();
  PostTimers();
  if (cm) {
    cm->CreatePile(response.GetPileList(), false);
    cm->CreateHand(response.GetCardList(), response.GetOpponentCardCount(), false);
  }
  PrepareTurnState(_isMyTurn);
}

Task GameManager::EndGame(EndGameResponse response) {
  // The last capture and its points stay visible; a table that never started has none.
  if (_isGameStart) co_await Task::Wait(3.0);
  // The match state is cleared before EndGameEvent is posted, so its listeners already see no
  // running match and an empty opponent id.
  _botModel.reset();
  _isGameStart = false;
  _opponentId.clear();
  if (chatToggleArea) chatToggleArea->SetActive(false);
  PistiLogger::Log("GameEnded");
  EventBus::Instance().Post(EndGameEvent(response.getWinnerId(), UserModelManager::UserId()));
}

Task GameManager::QuitDuelloWaiting() {
  co_await Task::Wait(10.0);
  // The ten seconds count for nothing if a match has started meanwhile or the player has left the
  // table screen.
  if (_isGameStart || !um || !um->IsActiveGameArea()) co_return;
  EventBus::Instance().Post(LoadingEvent(false, kLoadingText));
  EventBus::Instance().Post(ShowDuelloResponse());
}
