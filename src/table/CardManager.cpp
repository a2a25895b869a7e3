/*
 * Keeps the scene's card objects in step with three lists: both hands and the pile. Deals, throws
 * and captures create, move or destroy copies of the templates and update the list that holds
 * them. A capture raises _isPlayingAnimation; new deals and the player's own throws poll that flag
 * and wait until the capture's completion callback, or ResetAllGame, lowers it. Deals marked as a
 * reconnect skip the wait. Disconnect, loading and end-of-game events lead to ResetAllGame, which
 * stops the animations before it destroys their cards.
 */
#include "table/CardManager.h"

#include <algorithm>
#include <random>

#include "Protocol.h"
#include "core/events/CardSoundEvent.h"
#include "core/events/DisconnectEvent.h"
#include "core/events/EndGameEvent.h"
#include "core/events/LoadingEvent.h"
#include "core/events/SetTurnEvent.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "table/Card.h"
#include "table/ScreenShape.h"

namespace {

constexpr float kPileScale = 0.65f;
constexpr float kDeckScale = 0.52f;
constexpr float kDeckXFactor = 0.96f;
constexpr float kDealSeconds = 0.1f;
constexpr float kCollectSeconds = 0.3f;
constexpr double kPollSeconds = 0.1;

int RandomInt(int from, int to) {
  static std::mt19937 random{std::random_device{}()};
  return std::uniform_int_distribution<int>(from, to)(random);
}

void PostCardSound() { EventBus::Instance().Post(Events::CardSoundEvent()); }

// The number a card object of the table holds (0 for anything else).
int CardNoOf(const GameObject* card) {
  // Zero is no valid card number, so callers can compare the result without checking for null
  // first.
  const Card* view = card ? card->GetComponent<Card>() : nullptr;
  return view ? view->cardNo : 0;
}

}  // namespace

CardManager::CardManager() : ratio(ScreenShape::Ratio()) {}

void CardManager::Start() {
  EventBus& bus = EventBus::Instance();
  bus.Subscribe(this, &CardManager::DisconnectEventFlow);
  bus.Subscribe(this, &CardManager::LoadingEventFlow);
  bus.Subscribe(this, &CardManager::EndGameEventFlow);
}

// --- bus handlers ---------------------------------------------------------------------------

void CardManager::DisconnectEventFlow(const DisconnectEvent& event) {
  if (event.IsShow()) ResetAllGame();
}

void CardManager::LoadingEventFlow(const LoadingEvent& event) {
  // Any loading screen clears the table.
  if (event.IsActive()) ResetAllGame();
}

void CardManager::EndGameEventFlow(const EndGameEvent&) { StartTask(ResetAfterEnd()); }

Task CardManager::ResetAfterEnd() {
  // The final table stays in view for half a second before it is cleared.
  co_await Task::Wait(0.5);
  ResetAllGame();
}

// --- cards ----------------------------------------------------------------------------------

GameObject* CardManager::getCard(int n) const {
  // Both checks are needed: 0 is a placeholder in hand lists, and a scene with 40 templates has
  // nothing for card 41.
  if (!Protocol::IsValidCard(n) || n > static_cast<int>(cardList.size())) return nullptr;
  return cardList[n - 1];
}

GameObject* CardManager::CreateCard(int n, Vector3 position, GameObject* parent, bool colliderEnabled) {
  GameObject* original = getCard(n);
  if (!original) return nullptr;
  GameObject* card = Instantiate(*original, position, parent);
  // The name matters beyond the scene tree: firstThreeCards returns it, and FirstClosedCards::Show
  // puts "Cards/" before such names to pick a picture.
  card->SetName(std::to_string(n));
  // The copy takes its own number here, since the template holds 0; taps and the searches in the
  // hand and pile depend on it.
  if (auto* view = card->GetComponent<Card>()) view->cardNo = n;
  if (auto* collider = card->GetComponent<Collider2D>()) collider->enabled = colliderEnabled;
  return card;
}

void CardManager::ClearHand(std::vector<GameObject*>& list) {
  for (GameObject* card : list) Destroy(card);
  // Emptied along with the objects, so no list keeps a pointer to a destroyed card.
  list.clear();
}

void CardManager::ResetAllGame() {
  // The running deal and capture animate cards that go now; a killed capture never completes,
  // so the busy flag is cleared here or the next deal would wait for ever.
  _dealSequence.Kill();
  _collectSequence.Kill();
  _isPlayingAnimation = false;
  ClearHand(opponentHand);
  ClearHand(myHand);
  ClearHand(pile);
}

std::vector<std::string> CardManager::firstThreeCards() const {
  std::vector<std::string> names;
  for (size_t i = 0; i < pile.size() && i < 3; ++i) names.push_back(pile[i]->name());
  return names;
}

void CardManager::SetCardState(bool isMyTurn) {
  // Remembered as well as applied, because LayOutMyHand gives it to cards created after this call.
  _canTap = isMyTurn;
  for (GameObject* card : myHand)
    if (auto* collider = card->GetComponent<Collider2D>()) collider->enabled = isMyTurn;
}

// --- dealing --------------------------------------------------------------------------------

void CardManager::CreatePile(const std::vector<int>& pileList, bool isReconnect) {
  StartTask(CreatePileWithStopping(pileList, isReconnect));
}

void CardManager::CreateHand(const std::vector<int>& myHandList, int opponentCardCount, bool isReconnect) {
  _handDeal = StartTask(CreateHandWithStopping(myHandList, opponentCardCount, isReconnect));
}

// The list is taken by value: the coroutine can suspend, and a reference to the caller's vector
// might be dead when it resumes.
Task CardManager::CreatePileWithStopping(std::vector<int> pileList, bool isReconnect) {
  if (!isReconnect && _isPlayingAnimation)
    co_await Task::While([this] { return _isPlayingAnimation; }, kPollSeconds);
  // Cleared only after the wait, because a running capture still animates these cards and destroys
  // them itself when it completes.
  ClearHand(pile);
  float depth = 0;
  // Later cards lie in front: four cards get depths 0, -1, -2 and -3. The depth also steps on for
  // a number that yields no card.
  for (size_t i = 0; i < pileList.size(); ++i, depth -= 1) {
    GameObject* card = CreateCard(pileList[i], {Card::kPileX, 0, depth}, pileRoot, false);
    if (!card) continue;
    pile.push_back(card);
    bool isTop = i + 1 == pileList.size();
    // The top card lies face up; the closed ones under it are scattered face down.
    card->transform().SetLocalEulerAngles(isTop ? Vector3(0, 180, RandomInt(-10, 9)) : Vector3(0, 0, RandomInt(-30, 29)));
    card->transform().SetLocalScale({kPileScale / ratio, kPileScale / ratio, 1});
  }
}

Task CardManager::CreateHandWithStopping(std::vector<int> myHandList, int opponentCardCount, bool isReconnect) {
  // A reconnect keeps this at 0, so the cards take their places without a visible flight.
  float duration = 0;
  if (!isReconnect) {
    if (_isPlayingAnimation) co_await Task::While([this] { return _isPlayingAnimation; }, kPollSeconds);
    duration = kDealSeconds;
  }
  Vector3 deck = pileObject ? pileObject->transform().position() : Vector3();
  // The previous deal must stop before the hands are cleared below, or its tweens would go on
  // moving destroyed cards.
  _dealSequence.Kill();
  Sequence sequence = Sequence::Create();
  // Kept in the member so that IsDealing can see the deal and ResetAllGame can stop it.
  _dealSequence = sequence;

  ClearHand(opponentHand);
  for (int k = 0; k < opponentCardCount; ++k) {
    // The template of card 1 stands for every face-down card: its face is never shown.
    GameObject* card = CreateCard(1, {kDeckXFactor * deck.x, deck.y, static_cast<float>(k + 4)}, opponentHandRoot, false);
    if (!card) break;
    Transform& t = card->transform();
    t.SetLocalScale({kDeckScale / ratio, kDeckScale / ratio, kDeckScale / ratio});
    opponentHand.push_back(card);
    // Four cards lean -12, -4, 4 and 12 degrees at x -0.6, -0.2, 0.2 and 0.6, with the middle two
    // slightly lower to form an arc.
    float y = (k == 1 || k == 2 ? 2.5f : 2.6f) / ratio;
    // Each card's tweens are joined to its own sound, and the next sound is appended after them,
    // so the cards fly out one at a time, 0.1 seconds apiece in a normal deal.
    sequence.AppendCallback(PostCardSound);
    sequence.Join(Tween::Rotate(t, {0, 0, -12.0f + 8.0f * k}, duration));
    sequence.Join(Tween::Scale(t, Vector3(0.38f, 0.38f, 1), duration));
    sequence.Join(Tween::Move(t, {-0.6f + 0.4f * k, y, 4.0f - k}, duration).SetEase(Ease::OutSine));
  }

  ClearHand(myHand);
  // Passing the same sequence makes the player's cards follow the opponent's instead of flying at
  // the same time.
  LayOutMyHand(myHandList, duration, &sequence);
}

void CardManager::LayOutMyHand(const std::vector<int>& myHandList, float duration, Sequence* sequence) {
  Vector3 deck = pileObject ? pileObject->transform().position() : Vector3();
  int placed = 0;
  for (size_t j = 0; j < myHandList.size(); ++j) {
    GameObject* card = CreateCard(myHandList[j], {kDeckXFactor * deck.x, deck.y, static_cast<float>(j)}, myHandRoot, _canTap);
    if (!card) continue;  // a placeholder keeps its depth slot but leaves no gap in the fan
    Transform& t = card->transform();
    t.SetLocalScale({kDeckScale / ratio, kDeckScale / ratio, kDeckScale / ratio});
    myHand.push_back(card);
    float y = (j == 1 || j == 2 ? -2.3f : -2.45f) / ratio;
    Vector3 euler{0, 180, -12.0f + 8.0f * placed};
    Vector3 scale{0.58f, 0.58f, 1};
    // Depth and height follow the list index, while x and angle follow the cards actually placed.
    // For the list 5, 0, 9 the 0 is skipped: card 9 has j = 2 and placed = 1, so it goes to x -0.3
    // and depth 2, leaning -4 degrees.
    Vector3 position{-0.9f + 0.6f * placed, y, 4.0f - static_cast<float>(j)};
    ++placed;
    if (!sequence) {
      // Put back at once, without a sound.
      t.SetLocalEulerAngles(euler);
      t.SetLocalScale(scale);
      t.SetPosition(position);
      continue;
    }
    sequence->AppendCallback(PostCardSound);
    sequence->Join(Tween::Rotate(t, euler, duration));
    sequence->Join(Tween::Scale(t, scale, duration));
    sequence->Join(Tween::Move(t, position, duration).SetEase(Ease::OutSine));
  }
}

// --- throws and captures --------------------------------------------------------------------

void CardManager::SendToPileFromMyCard(int cardNo) { StartTask(SendToPileFromMyCardRoutine(cardNo)); }

Task CardManager::SendToPileFromMyCardRoutine(int cardNo) {
  // The card may leave the hand while this waits, so the search comes afterwards.
  if (_isPlayingAnimation) co_await Task::While([this] { return _isPlayingAnimation; }, kPollSeconds);
  auto found = std::find_if(myHand.begin(), myHand.end(), [&](GameObject* c) { return CardNoOf(c) == cardNo; });
  if (found == myHand.end()) co_return;  // it already went when it was tapped
  GameObject* card = *found;
  // A card belongs to one list at a time; left here as well, it would be destroyed by the next
  // ClearHand of the hand while still on the pile.
  myHand.erase(found);
  pile.push_back(card);
  if (pileRoot) card->transform().SetParent(&pileRoot->transform());
  // The size already counts this card: as the fifth it goes to depth -6, in front of the four
  // below it.
  if (auto* view = card->GetComponent<Card>()) view->SendToPile(-static_cast<float>(pile.size()) - 1);
}

void CardManager::SendToPileFromOpponentCard(int cardNo) {
  Vector3 from = pileObject ? pileObject->transform().position() : Vector3();
  // The thrown card takes the size of the card it replaces (the deck's with no hand left), not
  // the template's: a copy at full size would show one frame of a giant card.
  Vector3 scale{kDeckScale / ratio, kDeckScale / ratio, kDeckScale / ratio};
  if (!opponentHand.empty()) {
    GameObject* last = opponentHand.back();
    from = last->transform().position();
    scale = last->transform().localScale();
    opponentHand.pop_back();  // the hand shrinks from the right, whatever card was thrown
    Destroy(last);
  }
  float depth = -static_cast<float>(pile.size()) - 1;
  GameObject* card = CreateCard(cardNo, {from.x, from.y, depth}, pileRoot, false);
  // The opponent's hand has already lost a card by now, even when the number has no template.
  if (!card) return;
  card->transform().SetLocalScale(scale);
  // Starting with its back showing makes SendToPile turn the card face up during the flight.
  card->transform().SetLocalEulerAngles({0, 0, 0});
  pile.push_back(card);
  if (auto* view = card->GetComponent<Card>()) view->SendToPile(-static_cast<float>(pile.size()) - 1);
}

void CardManager::CollectPileForMe() { CollectPile(myPileArea, true); }

void CardManager::CollectPileForOpponent() { CollectPile(opponentPileArea, false); }

void CardManager::CollectPile(GameObject* targetArea, bool isMyCollect) {
  // Stays raised until the completion callback or a reset, and holds back deals and the player's
  // throws meanwhile.
  _isPlayingAnimation = true;
  // Only the cards on the pile now fly away; a card thrown during the flight stays.
  std::vector<GameObject*> collected = pile;
  Vector3 target = targetArea ? targetArea->transform().position() : Vector3();
  Vector3 targetScale = targetArea ? targetArea->transform().localScale() : Vector3::one();
  // The time is shared out, so a big pile does not take longer to move: six cards get 0.05 seconds
  // each. An empty pile must not reach the division.
  float d = collected.empty() ? 0 : kCollectSeconds / static_cast<float>(collected.size());

  Sequence sequence = Sequence::Create();
  _collectSequence = sequence;
  // Runs from the back of the list, so the top card leaves first.
  for (auto it = collected.rbegin(); it != collected.rend(); ++it) {
    Transform& t = (*it)->transform();
    sequence.AppendCallback(PostCardSound);
    sequence.Join(Tween::Move(t, {target.x, target.y, 1}, d).SetEase(Ease::OutSine));
    float angle = t.eulerAngles().y;
    // Only a card showing its face needs turning over; the turn lasts half as long again as the
    // move, 0.075 seconds where the move takes 0.05.
    if (angle > 1.0f) sequence.Join(Tween::Rotate(t, {0, 0, 0}, 1.5f * d));
    sequence.Join(Tween::Scale(t, Vector3::Scale(t.localScale(), targetScale), d));
    // Shrinks the arrived card to nothing at once, which hides it until the callback destroys it.
    sequence.Append(Tween::Scale(t, 0.0f, 0));
  }
  // The callback holds its own copy of the list, since the local one is gone when the flight ends.
  // Cards are removed by pointer, which leaves later throws on the pile.
  sequence.OnComplete([this, collected, isMyCollect] {
    for (GameObject* card : collected) {
      pile.erase(std::remove(pile.begin(), pile.end(), card), pile.end());
      Destroy(card);
    }
    _isPlayingAnimation = false;
    // The event carries false after the player's capture and true after the opponent's. The flag
    // is lowered first, so a handler that checks it no longer finds a capture running.
    EventBus::Instance().Post(SetTurnEvent(!isMyCollect));
  });
}

void CardManager::BackToHandWrongCard(const std::vector<int>& correctCardList) {
  ClearHand(myHand);
  // The wrongly thrown card comes back from the pile.
  for (size_t i = pile.size(); i-- > 0;) {
    // Walking backwards keeps the remaining indices valid after an erase.
    int cardNo = CardNoOf(pile[i]);
    // The n > 0 test keeps a placeholder 0 from matching an object without a card number, for
    // which CardNoOf also returns 0.
    bool inHand = std::any_of(correctCardList.begin(), correctCardList.end(), [&](int n) { return n > 0 && n == cardNo; });
    if (!inHand) continue;
    Destroy(pile[i]);
    pile.erase(pile.begin() + static_cast<std::ptrdiff_t>(i));
  }
  // Without a sequence the hand is back in place immediately, and it is tappable again if the last
  // SetCardState allowed it.
  LayOutMyHand(correctCardList, 0, nullptr);
}
