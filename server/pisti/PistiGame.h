#pragma once
// The rules of one Pişti match between seats 0 and 1: dealing, judging throws, scoring and
// rounds until the target score. Pure and deterministic for a seed; it knows nothing of sockets.
#include <array>
#include <cstdint>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace Pisti {

// Card numbers 1..52 as in common/Protocol.h (Protocol::CardRank / CardSuit).
inline constexpr int kCardCount = 52;
inline constexpr int kHandSize = 4;
inline constexpr int kPistiPoints = 10;
inline constexpr int kJackPistiPoints = 20;
inline constexpr int kMostCardsPoints = 3;

// Ace 1, jack 1, two of Sinek (card 2) 2, ten of Karo (card 23) 3, else 0 (also for a non-card).
int CardPoints(int card);
bool IsJack(int card);

struct ThrowResult {
  bool accepted = false;
  std::string error;                 // why a throw was refused ("not your turn", "card not in hand", "match over")
  int seat = -1;                     // 0 or 1: who threw
  int card = 0;
  bool collect = false;              // the throw captured the pile (a pişti is also a capture)
  bool pisti = false;                // captured a single card of the same rank (10 points; jack on jack 20)
  int earned = 0;                    // points this throw earned: captured cards' points + pişti bonus
  std::vector<int> captured;         // the cards taken, pile order, thrown card last
  std::array<int, 2> points{};       // both totals right after the throw, before any round-end additions
  std::array<int, 2> capturedCounts{};  // this round's captured counts right after the throw, before the last pile
  bool handsDealt = false;           // both hands were empty and four new cards each were dealt (same round)
  bool roundEnded = false;           // deck and hands empty: last pile to the last capturer, most-cards bonus added
  int lastPileSeat = -1;             // who took the cards left on the pile at the round's end (-1: none left)
  std::vector<int> lastPile;         // those cards, pile order
  int mostCardsSeat = -1;            // who got the most-cards bonus (-1: equal counts)
  std::array<int, 2> roundEndPoints{};  // what the round's end added to each seat: last pile's points + bonus
  bool newRoundStarted = false;      // a new round was dealt (the match goes on)
  bool matchOver = false;
  std::optional<int> winnerSeat;     // set when matchOver and not a draw
};

// Everything a game is made of, to keep a running match across a restart of the server: the
// dealing order still to come and the random generator's state included, so the reloaded game
// deals and plays on exactly as the original would have.
struct GameState {
  int targetScore = 0;
  std::uint64_t seed = 0;              // the generator's seed and how many numbers it gave so far
  std::uint64_t draws = 0;
  std::vector<int> deck;               // back is the next card drawn
  std::array<std::vector<int>, 2> hands;
  std::vector<int> pile;
  std::vector<int> firstPile;
  std::vector<int> faceUp;
  std::array<int, 2> points{};
  std::array<int, 2> captured{};
  int round = 0;
  int roundStarter = 0;
  int turn = 0;
  int lastCapturer = -1;
};

class Game {
 public:
  // Deals round 1 at once from a deck shuffled with `seed`.
  Game(int targetScore, std::uint64_t seed, int firstSeat = 0);
  // Round 1 is dealt from `firstDeck` (a permutation of 1..52, the first element drawn first:
  // four pile cards bottom first, then four for the first seat, four for the other, and so on
  // for each new deal); later rounds are shuffled with `seed`. Throws std::invalid_argument on a
  // deck that is not a permutation. For replays and tests.
  Game(int targetScore, std::uint64_t seed, int firstSeat, std::vector<int> firstDeck);

  // A running game rebuilt from its saved state. Throws std::invalid_argument on a state that
  // cannot be a game (a card twice or out of range, a seat out of range, more than a hand, a
  // generator further on than any game goes).
  explicit Game(const GameState& state);
  GameState Save() const;  // only for a running game

  ThrowResult Throw(int seat, int card);

  // Readers taking a seat read seat 0 for any value other than 1.
  int Turn() const;                          // seat whose turn it is (stays a valid seat once over)
  const std::vector<int>& Hand(int seat) const;
  const std::vector<int>& Pile() const;      // bottom first, top last
  const std::vector<int>& FirstPile() const; // the four cards laid at the round's deal (3 face down, top up)
  const std::vector<int>& FaceUpCards() const;  // shown to both this round: the first pile's top, every throw
  int DeckCount() const;                     // cards still in the deck
  int TotalCardCountForClient() const;       // 53 - DeckCount(): the "total_card_count" the client expects
  int Points(int seat) const;                // totals so far (round-end bonuses included once the round ended)
  int CapturedCount(int seat) const;         // cards captured by that seat in the current round
  int Round() const;                         // 1-based
  int RoundStarter() const;                  // seat that threw first in the current round
  int TargetScore() const;
  bool IsOver() const;
  std::optional<int> Winner() const;         // empty while running or for a draw
  int LastCapturer() const;                  // -1 when nobody captured yet this round

 private:
  void StartRound(std::vector<int> drawOrder);
  void DealHands();
  int Draw();
  void EndRound(ThrowResult& result);
  std::uint64_t RandomBelow(std::uint64_t bound);
  std::vector<int> ShuffledDeck();

  int _targetScore;
  std::uint64_t _seed;
  std::mt19937_64 _rng;
  std::uint64_t _draws = 0;                  // numbers taken from _rng: the seed and this rebuild it
  std::vector<int> _deck;                    // back is the next card drawn
  std::array<std::vector<int>, 2> _hands;
  std::vector<int> _pile;
  std::vector<int> _firstPile;
  std::vector<int> _faceUp;
  std::array<int, 2> _points{};
  std::array<int, 2> _captured{};
  int _round = 0;
  int _roundStarter;
  int _turn;
  int _lastCapturer = -1;
  bool _over = false;
  std::optional<int> _winner;
};

// The card a bot in `seat` throws now: a pişti or a valuable capture when it can, keep jacks for
// a pile worth taking, otherwise a low-value card that does not give the opponent an easy pişti.
// Reads only what that seat may see (its hand, the pile, the face-up cards, counts). Returns a
// card of its hand, or 0 when the hand is empty.
int ChooseBotCard(const Game& game, int seat);

}  // namespace Pisti
