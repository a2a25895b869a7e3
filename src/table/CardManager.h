#pragma once
// The card table view: lays out and animates the player's hand (face up, fanned at the bottom),
// the opponent's hand (face down, fanned at the top), the pile, the deck and the two capture
// areas. Card objects are copies of the 52 templates named with their number; nothing is pooled.
// Reports one thing back: whose turn it is when a capture animation ends (SetTurnEvent).
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"
#include "platform/tween/Sequence.h"

class GameObject;
class DisconnectEvent;
class LoadingEvent;
class EndGameEvent;

class CardManager : public Behaviour {
 public:
  // The 52 templates; the template of card n is element n - 1.
  std::vector<GameObject*> cardList;
  GameObject* pileObject = nullptr;
  GameObject* myPileArea = nullptr;
  GameObject* opponentPileArea = nullptr;
  // Where the card copies live in the scene (null: scene roots); their transforms are identity,
  // so local and world positions agree and the automation driver finds "…/MyHand/17".
  GameObject* myHandRoot = nullptr;
  GameObject* opponentHandRoot = nullptr;
  GameObject* pileRoot = nullptr;
  std::vector<GameObject*> opponentHand;
  std::vector<GameObject*> myHand;
  std::vector<GameObject*> pile;
  // 0.5625 / (screen width / height), fixed when the object is created: 1 on a 9:16 portrait.
  float ratio = 1.0f;

  CardManager();

  void CreatePile(const std::vector<int>& pileList, bool isReconnect);
  void CreateHand(const std::vector<int>& myHandList, int opponentCardCount, bool isReconnect);
  // Only the player's own cards, and only on the player's turn, can be tapped.
  void SetCardState(bool isMyTurn);
  void SendToPileFromMyCard(int cardNo);
  void SendToPileFromOpponentCard(int cardNo);
  void CollectPileForMe();
  void CollectPileForOpponent();
  void CollectPile(GameObject* targetArea, bool isMyCollect);
  void BackToHandWrongCard(const std::vector<int>& correctCardList);
  // The names of the first three pile cards, bottom first (fewer when the pile is smaller).
  std::vector<std::string> firstThreeCards() const;
  bool IsPlayingAnimation() const { return _isPlayingAnimation; }
  // A deal of the hands is waiting for a capture or its cards are still flying out.
  bool IsDealing() const { return IsTaskRunning(_handDeal) || _dealSequence.IsActive(); }
  void SetPlayingAnimationFlag(bool flag) { _isPlayingAnimation = flag; }
  void ResetAllGame();
  void ClearHand(std::vector<GameObject*>& list);
  // The template of card n, or null outside 1..52 (or when the scene gave fewer templates).
  GameObject* getCard(int n) const;

  // Bus handlers.
  void DisconnectEventFlow(const DisconnectEvent& event);
  void LoadingEventFlow(const LoadingEvent& event);
  void EndGameEventFlow(const EndGameEvent& event);

 protected:
  void Start() override;

 private:
  Task CreatePileWithStopping(std::vector<int> pileList, bool isReconnect);
  Task CreateHandWithStopping(std::vector<int> myHandList, int opponentCardCount, bool isReconnect);
  Task SendToPileFromMyCardRoutine(int cardNo);
  Task ResetAfterEnd();
  // A copy of card n's template at a world position under `parent`, its collider as given.
  GameObject* CreateCard(int n, Vector3 position, GameObject* parent, bool colliderEnabled);
  // Step 3 of a deal: the player's fan, each flight `duration` long, appended to `sequence`.
  void LayOutMyHand(const std::vector<int>& myHandList, float duration, Sequence* sequence);

  bool _isPlayingAnimation = false;
  // The last SetCardState: a hand dealt later takes it, so no card is tappable out of turn.
  bool _canTap = false;
  // The last deal of the hands while it waits for a capture to end.
  TaskHandle _handDeal;
  Sequence _dealSequence;
  Sequence _collectSequence;
};
