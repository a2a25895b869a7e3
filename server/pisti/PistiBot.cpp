// The bot's choice of card: a one-move look-ahead that weighs what a throw takes now against what
// it may hand the opponent, judged only from the cards this seat has seen.
#include <algorithm>
#include <array>

#include "Protocol.h"
#include "pisti/PistiGame.h"

namespace Pisti {

namespace {
constexpr int kRanks = 13;
constexpr int kJackRank = 11;
// A captured card is worth a little even without points: the most-cards bonus.
constexpr double kCardWeight = 0.25;
// What a jack kept in hand is worth: it takes any pile later.
constexpr double kJackReserveWhileDeckLasts = 3.0;
constexpr double kJackReserveLastHand = 1.0;

double PileValue(const std::vector<int>& cards) {
  double value = 0;
  for (int card : cards) value += CardPoints(card) + kCardWeight;
  return value;
}

// Chance that an opponent holding `handSize` of `unknown` unseen cards holds at least one of the
// `wanted` ones among them.
double ChanceToHold(int wanted, int unknown, int handSize) {
  if (wanted <= 0 || handSize <= 0 || unknown <= 0) return 0;
  double none = 1;
  for (int i = 0; i < handSize && unknown - i > 0; ++i)
    none *= static_cast<double>(std::max(0, unknown - wanted - i)) / (unknown - i);
  return 1 - none;
}
}  // namespace

int ChooseBotCard(const Game& game, int seat) {
  const std::vector<int>& hand = game.Hand(seat);
  if (hand.empty()) return 0;
  const std::vector<int>& pile = game.Pile();

  // Cards of each rank this seat cannot place: not face up this round and not in its hand.
  std::array<int, kRanks> unseen;
  unseen.fill(4);
  for (int card : game.FaceUpCards()) --unseen[Protocol::CardRank(card)];
  for (int card : hand) --unseen[Protocol::CardRank(card)];
  const int unknown = kCardCount - static_cast<int>(game.FaceUpCards().size() + hand.size());
  // After this seat's last card of a deal the opponent answers from a fresh hand, if one comes.
  int opponentCards = static_cast<int>(game.Hand(1 - seat).size());
  if (opponentCards == 0 && game.DeckCount() > 0) opponentCards = kHandSize;
  const double jackReserve = game.DeckCount() > 0 ? kJackReserveWhileDeckLasts : kJackReserveLastHand;

  int best = hand.front();
  double bestScore = 0;
  bool first = true;
  for (int card : hand) {
    const int rank = Protocol::CardRank(card);
    const bool jack = rank == kJackRank;
    const bool sameRank = !pile.empty() && Protocol::CardRank(pile.back()) == rank;
    double score;
    if (!pile.empty() && (sameRank || jack)) {
      score = PileValue(pile) + PileValue({card});
      if (sameRank && pile.size() == 1) score += jack ? kJackPistiPoints : kPistiPoints;
      if (jack) score -= jackReserve;
    } else {
      // The card stays on the pile: the opponent takes it with the same rank (a pişti on an
      // empty pile) or, on a non-empty pile, with any jack.
      std::vector<int> left = pile;
      left.push_back(card);
      double taken = PileValue(left);
      int takers = unseen[rank];
      if (pile.empty()) taken += jack ? kJackPistiPoints : kPistiPoints;
      else if (!jack) takers += unseen[kJackRank];
      score = -ChanceToHold(takers, unknown, opponentCards) * taken - 0.5 * CardPoints(card);
      if (jack) score -= jackReserve;
    }
    const bool better = score > bestScore ||
                        (score == bestScore && (CardPoints(card) < CardPoints(best) ||
                                                (CardPoints(card) == CardPoints(best) && card < best)));
    if (first || better) {
      best = card;
      bestScore = score;
      first = false;
    }
  }
  return best;
}

}  // namespace Pisti
