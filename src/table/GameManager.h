#pragma once
// Follows one match from the deal to the result: turns the match-state messages into orders for
// the card view, the turn state, the score and pile displays, and at the end EndGameEvent.
// Holds no game rules: the server deals, judges every throw, counts the points.
#include <deque>
#include <functional>
#include <optional>
#include <string>

#include "net/BotModel.h"
#include "platform/scene/Behaviour.h"

class GameObject;
class Button;
class CardManager;
class FirstClosedCards;
class ITableNetwork;
class ITablePopups;
class ITableScreenFlow;
class IMessageManager;
class IInviteFriendManager;
class IProfileManager;
class CreateGameResponse;
class CreateNextRoundResponse;
class ThrownCardResponse;
class NextMoveResponse;
class WrongThrowResponse;
class EndGameResponse;
class ThrowCardEvent;
class SetTurnEvent;
class PlayWithFriendEvent;
class WaitingForDuello;

class GameManager : public Behaviour {
 public:
  CardManager* cm = nullptr;
  ITableNetwork* nm = nullptr;
  IMessageManager* mm = nullptr;
  ITablePopups* pm = nullptr;
  ITableScreenFlow* um = nullptr;
  FirstClosedCards* firstClosedCards = nullptr;
  IInviteFriendManager* inviteFriendManager = nullptr;
  IProfileManager* prom = nullptr;
  GameObject* chatToggleArea = nullptr;
  GameObject* pistiArea = nullptr;
  GameObject* newRoundArea = nullptr;
  // The invitation panel's object, shown and hidden together with the invite-friends manager.
  GameObject* inviteFriendArea = nullptr;
  Button* myAreaButton = nullptr;
  Button* opponentAreaButton = nullptr;

  static constexpr const char* kLoadingText = "YÜKLENİYOR";

  // Bus handlers.
  void CreateGameResponseEvent(const CreateGameResponse& response);
  void ThrowCard(const ThrowCardEvent& event);
  void WrongThrow(const WrongThrowResponse& response);
  void ThrownCardResponseEvent(const ThrownCardResponse& response);
  void NextMove(const NextMoveResponse& response);
  void PrepareGameEnd(const EndGameResponse& response);
  void PrepareTurnState(const SetTurnEvent& event);
  void PlayWithFriendEventFlow(const PlayWithFriendEvent& event);
  void WaitingForDuelloFlow(const WaitingForDuello& event);
  void CreateNextRoundFlow(const CreateNextRoundResponse& response);

  // The single place where the turn changes: both timers and which hand cards can be tapped.
  void PrepareTurnState(bool isMyTurn);
  void SetPileCount(int count);
  void SetMyPoints(int points);
  void SetOpponentPoints(int points);
  bool IsMe(const std::string& playerId) const;
  void PistiFlow(const ThrownCardResponse& response);
  void CollectFlow(const ThrownCardResponse& response);
  void PlayPistiAnimation();
  void SendToPileMyCard(int cardNo);
  void SendToPileOpponentCard(int cardNo);
  void OpenMyProfile();
  void OpenOpponentProfile();
  // Bound to buttons in the scene.
  void LeaveGame();
  void CancelGame();

  int MyPoints() const { return _myPoints; }
  int OpponentPoints() const { return _opponentPoints; }
  int PileCount() const { return _pileCount; }
  bool IsMyTurn() const { return _isMyTurn; }
  bool IsGameStart() const { return _isGameStart; }
  bool IsFirstCollect() const { return _isFirstCollect; }
  const std::string& OpponentId() const { return _opponentId; }
  const std::optional<BotModel>& GetBotModel() const { return _botModel; }

 protected:
  void OnEnable() override;
  void Start() override;

 private:
  Task CreateGame(CreateGameResponse response);
  Task ThrownCard(ThrownCardResponse response);
  Task CreateNextRound(CreateNextRoundResponse response);
  Task EndGame(EndGameResponse response);
  Task QuitDuelloWaiting();
  void PostTimers();
  // A match-state message that arrives while the match's deal is pending waits for it: the
  // server sends the opponent's opening throw at once, the client deals only after its
  // opponent-found wait, and a throw applied first would land on a pile the deal then replaces.
  void ApplyAfterDeal(std::function<void()> apply);
  void ApplyHeldMessages();

  int _myPoints = 0;
  int _opponentPoints = 0;
  int _pileCount = 0;
  bool _isMyTurn = false;
  std::string _opponentId;
  std::optional<BotModel> _botModel;
  bool _isGameStart = false;
  bool _isFirstCollect = true;
  TaskHandle _createGame;
  TaskHandle _duelloWaiting;
  // From the arrival of CreateGameResponse until its deal is laid out on the table.
  bool _dealPending = false;
  // The messages held meanwhile, in arrival order.
  std::deque<std::function<void()>> _heldMessages;
};
