#pragma once
// The card table view: lays out and animates the player's hand, the opponent's hand, the pile,
// the deck and the two capture areas. Card objects are copies of the 52 templates, named with
// their number, destroyed when they leave the table.
#include <string>
#include <vector>

class GameObject;

class CardManager {
 public:
  // The 52 templates; the template of card n is element n - 1.
  std::vector<GameObject*> cardList;
  GameObject* pileObject = nullptr;
  GameObject* myPileArea = nullptr;
  GameObject* opponentPileArea = nullptr;
  std::vector<GameObject*> opponentHand;
  std::vector<GameObject*> myHand;
  std::vector<GameObject*> pile;
  // 0.5625 / (screen width / height): 1 on a 9:16 portrait screen.
  float ratio = 1.0f;

  void CreatePile(const std::vector<int>& pileList, bool isReconnect);
  void CreateHand(const std::vector<int>& myHandList, int opponentCardCount, bool isReconnect);
  void SetCardState(bool isMyTurn);
  void SendToPileFromMyCard(const std::string& cardNo);
  void SendToPileFromOpponentCard(int cardNo);
  void CollectPileForMe();
  void CollectPileForOpponent();
  void BackToHandWrongCard(const std::vector<int>& correctCardList);
  // The names of the first three pile cards, bottom first (fewer when the pile is smaller).
  std::vector<std::string> firstThreeCards() const;
  bool IsPlayingAnimation() const { return _isPlayingAnimation; }
  void SetPlayingAnimationFlag(bool flag) { _isPlayingAnimation = flag; }
  void ResetAllGame();
  void ClearHand(std::vector<GameObject*>& list);
  // The template of card n, or null outside 1..52.
  GameObject* getCard(int n) const;

 private:
  bool _isPlayingAnimation = false;
};
