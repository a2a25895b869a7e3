/*
 * Runs a two-seat card match as a state machine that, once built, changes only through Throw. A
 * constructor deals round 1 or rebuilds a saved position; Throw then judges a card, updates pile
 * and scores, passes the turn and, when both hands are empty, deals again or lets EndRound settle
 * the round and start the next. Chance comes from one generator whose numbers are counted in
 * RandomBelow, so seed and count together restore it. Captured cards leave the game's piles and
 * live on only as counts.
 */
#include "pisti/PistiGame.h"

#include <algorithm>
#include <limits>
#include <stdexcept>

#include "Protocol.h"

namespace Pisti {

namespace {
constexpr int kRankJack = 11;
constexpr int kRankAce = 1;
constexpr int kTwoOfSinek = 2;
constexpr int kTenOfKaro = 23;
constexpr std::uint64_t kMaxDraws = 1'000'000;

int SumPoints(const std::vector<int>& cards) {
  int sum = 0;
  for (int card : cards) sum += CardPoints(card);
  return sum;
}

// The right size, no repeats and numbers in range together mean each card is there once. The range
// test comes first because the card is then used as an index into `seen`.
bool IsPermutationOfDeck(const std::vector<int>& cards) {
  if (cards.size() != static_cast<std::size_t>(kCardCount)) return false;
  std::array<bool, kCardCount + 1> seen{};
  for (int card : cards) {
    if (!Protocol::IsValidCard(card) || seen[card]) return false;
    seen[card] = true;
  }
  return true;
}
}  // namespace

int CardPoints(int card) {
  if (!Protocol::IsValidCard(card)) return 0;
  // These two cards are matched by number before any rank is looked at, so other twos and tens
  // fall through to 0.
  if (card == kTwoOfSinek) return 2;
  if (card == kTenOfKaro) return 3;
  const int rank = Protocol::CardRank(card);
  return rank == kRankAce || rank == kRankJack ? 1 : 0;
}

bool IsJack(int card) { return Protocol::IsValidCard(card) && Protocol::CardRank(card) == kRankJack; }

Game::Game(int targetScore, std::uint64_t seed, int firstSeat)
    : _targetScore(targetScore), _seed(seed), _rng(seed), _roundStarter(firstSeat == 1 ? 1 : 0), _turn(_roundStarter) {
  StartRound(ShuffledDeck());
}

Game::Game(int targetScore, std::uint64_t seed, int firstSeat, std::vector<int> firstDeck)
    : _targetScore(targetScore), _seed(seed), _rng(seed), _roundStarter(firstSeat == 1 ? 1 : 0), _turn(_roundStarter) {
  // Checked before dealing, since StartRound counts on a full deck: it draws without testing for
  // an empty one and searches for a non-jack without testing that one was found.
  if (!IsPermutationOfDeck(firstDeck)) throw std::invalid_argument("the deck must hold each card 1..52 once");
  StartRound(std::move(firstDeck));
}

Game::Game(const GameState& state)
    : _targetScore(state.targetScore),
      _seed(state.seed),
      _rng(state.seed),
      _draws(state.draws),
      _deck(state.deck),
      _hands(state.hands),
      _pile(state.pile),
      _firstPile(state.firstPile),
      _faceUp(state.faceUp),
      _points(state.points),
      _captured(state.captured),
      _round(state.round),
      _roundStarter(state.roundStarter),
      _turn(state.turn),
      _lastCapturer(state.lastCapturer) {
  // A round takes some sixty numbers; a count far beyond any match is not a game (and would
  // keep the start busy).
  if (_draws > kMaxDraws) throw std::invalid_argument("the random generator is further on than any game goes");
  // Skips the numbers already used, so the next shuffle matches the saved game's. The limit above
  // has to be tested first because the time this takes grows with the count.
  _rng.discard(_draws);
  auto isSeat = [](int seat) { return seat == 0 || seat == 1; };
  if (!isSeat(_roundStarter) || !isSeat(_turn) || !(_lastCapturer == -1 || isSeat(_lastCapturer)))
    throw std::invalid_argument("a seat out of range");
  if (_targetScore <= 0 || _round < 1 || _points[0] < 0 || _points[1] < 0 || _captured[0] < 0 || _captured[1] < 0)
    throw std::invalid_argument("a count out of range");
  // Two empty hands never occur between throws of a running match: Throw deals or ends the round
  // before it returns. Only a finished match rests that way, and it is refused here.
  if (_hands[0].size() > static_cast<std::size_t>(kHandSize) || _hands[1].size() > static_cast<std::size_t>(kHandSize) ||
      (_hands[0].empty() && _hands[1].empty()) || _firstPile.size() != static_cast<std::size_t>(kHandSize))
    throw std::invalid_argument("hands or the first pile of a wrong size");
  // Each card is in at most one place of deck, hands and pile, and the round's captures account
  // for the rest of the deck.
  std::array<bool, kCardCount + 1> seen{};
  std::size_t inPlay = 0;
  for (const auto* cards : {&_deck, &_hands[0], &_hands[1], &_pile}) {
    for (int card : *cards) {
      if (!Protocol::IsValidCard(card) || seen[card]) throw std::invalid_argument("a card twice or out of range");
      seen[card] = true;
    }
    inPlay += cards->size();
  }
  // Right after a round's first deal this is 40 in the deck, 8 in hands, 4 on the pile and 0
  // captured, 52 in all.
  if (inPlay + static_cast<std::size_t>(_captured[0] + _captured[1]) != static_cast<std::size_t>(kCardCount))
    throw std::invalid_argument("cards missing from the game");
  // The first pile and the face-up list are records of the round. Their cards may also be in the
  // pile or already captured, so they stay out of the count above.
  for (int card : _firstPile)
    if (!Protocol::IsValidCard(card)) throw std::invalid_argument("a first-pile card out of range");
  for (int card : _faceUp)
    if (!Protocol::IsValidCard(card)) throw std::invalid_argument("a face-up card out of range");
}

// Neither `_over` nor `_winner` is part of the state, so a finished match cannot be kept this way.
GameState Game::Save() const {
  GameState state;
  state.targetScore = _targetScore;
  state.seed = _seed;
  state.draws = _draws;
  state.deck = _deck;
  state.hands = _hands;
  state.pile = _pile;
  state.firstPile = _firstPile;
  state.faceUp = _faceUp;
  state.points = _points;
  state.captured = _captured;
  state.round = _round;
  state.roundStarter = _roundStarter;
  state.turn = _turn;
  state.lastCapturer = _lastCapturer;
  return state;
}

std::uint64_t Game::RandomBelow(std::uint64_t bound) {
  // Rejection sampling: the same numbers on every standard library, unlike std::uniform_int_distribution.
  const std::uint64_t limit = std::numeric_limits<std::uint64_t>::max() - std::numeric_limits<std::uint64_t>::max() % bound;
  std::uint64_t value = _rng();
  ++_draws;
  while (value >= limit) {
    value = _rng();
    // Rejected numbers count too; otherwise a reloaded generator would stand too early in its
    // sequence.
    ++_draws;
  }
  return value % bound;
}

std::vector<int> Game::ShuffledDeck() {
  std::vector<int> cards(kCardCount);
  for (int i = 0; i < kCardCount; ++i) cards[i] = i + 1;
  // Fisher-Yates from the end: 51 swaps with bounds 52 down to 2. Changing this order would give
  // other decks for the same seed.
  for (std::size_t i = cards.size() - 1; i > 0; --i) std::swap(cards[i], cards[RandomBelow(i + 1)]);
  return cards;
}

void Game::StartRound(std::vector<int> drawOrder) {
  ++_round;
  // Reversed so that the first card of the order is at the back, where Draw takes it cheaply.
  _deck.assign(drawOrder.rbegin(), drawOrder.rend());
  _hands[0].clear();
  _hands[1].clear();
  _pile.clear();
  _faceUp.clear();
  _captured = {0, 0};
  _lastCapturer = -1;
  _turn = _roundStarter;

  for (int i = 0; i < kHandSize; ++i) _pile.push_back(Draw());
  if (IsJack(_pile.back())) {
    // A jack may not open the round face up: it goes back into the deck and the first
    // non-jack from the top takes its place (there are at most three other jacks).
    const int jack = _pile.back();
    auto replacement = std::find_if(_deck.rbegin(), _deck.rend(), [](int card) { return !IsJack(card); });
    _pile.back() = *replacement;
    // `base()` of a reverse iterator points one element past it, hence the `next` to erase the
    // replacement itself. That leaves 47 cards and 48 gaps, from 0 to 47, for the jack, and the
    // deck is back at 48.
    _deck.erase(std::next(replacement).base());
    _deck.insert(_deck.begin() + static_cast<std::ptrdiff_t>(RandomBelow(_deck.size() + 1)), jack);
  }
  _firstPile = _pile;
  _faceUp.push_back(_pile.back());
  DealHands();
}

void Game::DealHands() {
  for (int seat : {_roundStarter, 1 - _roundStarter})
    for (int i = 0; i < kHandSize; ++i) _hands[seat].push_back(Draw());
}

// Needs a card in the deck. A full one comes out even: 4 for the pile, then six deals of 8.
int Game::Draw() {
  const int card = _deck.back();
  _deck.pop_back();
  return card;
}

ThrowResult Game::Throw(int seat, int card) {
  ThrowResult result;
  result.seat = seat;
  result.card = card;
  if (_over) {
    result.error = "match over";
    return result;
  }
  if (seat != _turn) {
    result.error = "not your turn";
    return result;
  }
  // `_turn` is 0 or 1, so the turn check above also keeps `seat` within the array. Refusals up to
  // here leave the game unchanged.
  auto& hand = _hands[seat];
  const auto inHand = std::find(hand.begin(), hand.end(), card);
  if (inHand == hand.end()) {
    result.error = "card not in hand";
    return result;
  }

  result.accepted = true;
  hand.erase(inHand);
  _faceUp.push_back(card);
  // Has to be read before the push below, after which the top card is the thrown one.
  const bool sameRank = !_pile.empty() && Protocol::CardRank(_pile.back()) == Protocol::CardRank(card);
  const bool captures = !_pile.empty() && (sameRank || IsJack(card));
  _pile.push_back(card);
  if (captures) {
    result.collect = true;
    // Two cards now means one lay there before. A jack on a lone seven captures without the bonus,
    // while an ace on a lone ace earns 10 + 1 + 1 = 12.
    result.pisti = sameRank && _pile.size() == 2;
    result.captured = std::move(_pile);
    _pile.clear();
    result.earned = SumPoints(result.captured);
    if (result.pisti) result.earned += IsJack(card) ? kJackPistiPoints : kPistiPoints;
    _points[seat] += result.earned;
    _captured[seat] += static_cast<int>(result.captured.size());
    _lastCapturer = seat;
  }
  // Must precede the round's end, because StartRound sets the turn to the new starter and this
  // would overwrite it.
  _turn = 1 - seat;
  // Copied before EndRound adds its points and a new round resets the captured counts.
  result.points = _points;
  result.capturedCounts = _captured;

  if (_hands[0].empty() && _hands[1].empty()) {
    if (!_deck.empty()) {
      DealHands();
      result.handsDealt = true;
    } else {
      EndRound(result);
    }
  }
  return result;
}

void Game::EndRound(ThrowResult& result) {
  result.roundEnded = true;
  // Someone always captures in a round (a jack in a hand meets a non-empty pile before any capture),
  // so the last pile has an owner whenever it is not empty.
  if (!_pile.empty() && _lastCapturer >= 0) {
    result.lastPileSeat = _lastCapturer;
    result.lastPile = std::move(_pile);
    _pile.clear();
    result.roundEndPoints[_lastCapturer] += SumPoints(result.lastPile);
    _captured[_lastCapturer] += static_cast<int>(result.lastPile.size());
  }
  // Compared only after the last pile is added: 30 to 22 gives the bonus, 26 to 26 gives it to
  // nobody.
  if (_captured[0] != _captured[1]) {
    result.mostCardsSeat = _captured[0] > _captured[1] ? 0 : 1;
    result.roundEndPoints[result.mostCardsSeat] += kMostCardsPoints;
  }
  _points[0] += result.roundEndPoints[0];
  _points[1] += result.roundEndPoints[1];

  // The target is tested only here, so a seat passing it mid-round still plays the round out.
  // Equal totals at or above the target end the match with no winner.
  if (std::max(_points[0], _points[1]) >= _targetScore) {
    _over = true;
    result.matchOver = true;
    if (_points[0] != _points[1]) _winner = _points[0] > _points[1] ? 0 : 1;
    result.winnerSeat = _winner;
    return;
  }
  _roundStarter = 1 - _roundStarter;
  // Clears the captured counts and last capturer, so whatever the result reports about the old
  // round must be stored before this.
  StartRound(ShuffledDeck());
  result.newRoundStarted = true;
}

int Game::Turn() const { return _turn; }
const std::vector<int>& Game::Hand(int seat) const { return _hands[seat == 1 ? 1 : 0]; }
const std::vector<int>& Game::Pile() const { return _pile; }
const std::vector<int>& Game::FirstPile() const { return _firstPile; }
const std::vector<int>& Game::FaceUpCards() const { return _faceUp; }
int Game::DeckCount() const { return static_cast<int>(_deck.size()); }
// Gives 13 after a round's first deal, with 40 cards left, and 53 once the deck is empty.
int Game::TotalCardCountForClient() const { return kCardCount + 1 - DeckCount(); }
int Game::Points(int seat) const { return _points[seat == 1 ? 1 : 0]; }
int Game::CapturedCount(int seat) const { return _captured[seat == 1 ? 1 : 0]; }
int Game::Round() const { return _round; }
int Game::RoundStarter() const { return _roundStarter; }
int Game::TargetScore() const { return _targetScore; }
bool Game::IsOver() const { return _over; }
std::optional<int> Game::Winner() const { return _winner; }
int Game::LastCapturer() const { return _lastCapturer; }

}  // namespace Pisti
