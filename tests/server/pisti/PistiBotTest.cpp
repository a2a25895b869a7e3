/*
 * Tests the card the bot picks: in laid-out positions, with the hidden cards reshuffled, with an
 * empty hand, and over whole matches against a simple greedy player. A test builds a Game, often
 * from a deck whose first cards are fixed, asks ChooseBotCard for a seat's card and, where play
 * goes on, passes it to Throw. The generators have fixed seeds, so a failure can be repeated.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "Protocol.h"
#include "pisti/PistiGame.h"
#include "server/pisti/PistiDecks.h"

namespace {

using Pisti::Game;
using PistiDecks::DeckStartingWith;

// Cards run from 1 in suits of 13, so cards 13 apart share a rank: 11, 24 and 37 are all jacks.
constexpr int kAceSinek = 1, kAceKaro = 14, kTenKaro = 23, kJackKaro = 24, kJackKupa = 37;

TEST(PistiBot, PicksTheCardThePositionCallsFor) {
  struct Case {
    const char* name;
    std::vector<int> prefix;         // pile, then seat 0's hand, then seat 1's
    std::vector<int> throwsBefore;   // alternate from seat 0
    std::set<int> good;              // the cards a sensible player throws here
  };
  // In the first case seat 0's 19 takes the pile topped by 6, seat 1 lays 9 on the empty table,
  // and 22 (9 + 13) matches that single card. In the last, 7 and 20 are the pair, so either is
  // good.
  const Case cases[] = {
      {"pişti on a single card", {3, 4, 5, 6, 19, 22, 7, kJackKaro, 9, 10, 12, 13}, {19, 9}, {22}},
      {"jack on a single jack", {3, 4, 5, 6, 19, kJackKaro, 7, 8, kJackKupa, 9, 10, 12}, {19, kJackKupa}, {kJackKaro}},
      {"same rank takes the pile", {kAceSinek, kAceKaro, 5, 6, 19, 7, 8, 9}, {}, {19}},
      {"jack takes a valuable pile", {kAceSinek, kAceKaro, kTenKaro, 5, kJackKaro, 7, 8, 9}, {}, {kJackKaro}},
      {"jack kept on a worthless pile", {3, 4, 5, 6, kJackKaro, 7, 8, 9}, {}, {7, 8, 9}},
      {"empty pile: a rank it holds twice, never the jack", {3, 4, 5, 6, 19, 29, 30, 31, 7, 20, 9, kJackKupa}, {19}, {7, 20}},
  };
  for (const Case& c : cases) {
    Game game(151, 5, 0, DeckStartingWith(c.prefix));
    for (int card : c.throwsBefore) ASSERT_TRUE(game.Throw(game.Turn(), card).accepted) << c.name;
    const int chosen = Pisti::ChooseBotCard(game, game.Turn());
    EXPECT_TRUE(c.good.count(chosen)) << c.name << ": threw " << chosen;
  }
}

TEST(PistiBot, ChoiceIgnoresTheOpponentsHandAndTheDeckOrder) {
  std::mt19937 random(17);
  for (int position = 0; position < 20; ++position) {
    std::vector<int> cards;
    for (int card = 1; card <= 52; ++card) cards.push_back(card);
    std::shuffle(cards.begin(), cards.end(), random);
    // A jack on top of the pile would be replaced from the deck, and the pile would then depend on
    // cards the bot cannot see. If index 10 holds a jack as well, the position is skipped.
    if (Pisti::IsJack(cards[3])) std::swap(cards[3], cards[10]);
    if (Pisti::IsJack(cards[3])) continue;
    std::set<int> choices;
    for (int variant = 0; variant < 10; ++variant) {
      // The pile and the bot's hand stay; everything the bot cannot see is dealt anew.
      std::shuffle(cards.begin() + 8, cards.end(), random);
      Game game(151, 9, 0, cards);
      choices.insert(Pisti::ChooseBotCard(game, 0));
    }
    EXPECT_EQ(choices.size(), 1u) << "position " << position;
  }
}

TEST(PistiBot, EmptyHandGivesNoCard) {
  Game game(1, 2);
  ASSERT_TRUE(PistiDecks::PlayToTheEnd(game));
  EXPECT_TRUE(game.Hand(0).empty());
  EXPECT_EQ(Pisti::ChooseBotCard(game, 0), 0);
}

// Captures whenever it can (the pile worth most), else a random card other than a jack.
int GreedyCard(const Game& game, int seat, std::mt19937& random) {
  const auto& hand = game.Hand(seat);
  if (hand.empty()) return 0;
  const auto& pile = game.Pile();
  int best = 0, bestValue = -1;
  for (int card : hand) {
    if (pile.empty()) continue;
    const bool sameRank = Protocol::CardRank(pile.back()) == Protocol::CardRank(card);
    if (!sameRank && !Pisti::IsJack(card)) continue;
    // One point per card breaks ties between worthless piles: 21 on a lone 8 gives 0 + 1 + 10 =
    // 11.
    const int value = PistiDecks::SumPoints(pile) + static_cast<int>(pile.size()) + (sameRank && pile.size() == 1 ? 10 : 0);
    if (value > bestValue) {
      bestValue = value;
      best = card;
    }
  }
  if (best != 0) return best;
  std::vector<int> plain;
  std::copy_if(hand.begin(), hand.end(), std::back_inserter(plain), [](int card) { return !Pisti::IsJack(card); });
  const auto& from = plain.empty() ? hand : plain;
  return from[random() % from.size()];
}

TEST(PistiBot, BeatsAGreedyPlayerInMostMatches) {
  std::mt19937 random(3);
  int botWins = 0, greedyWins = 0;
  for (std::uint64_t seed = 0; seed < 200; ++seed) {
    // Four seeds in a row cover each pairing of bot seat and starting seat, so neither side gains
    // from going first.
    const int botSeat = static_cast<int>(seed / 2 % 2);
    Game game(101, seed, static_cast<int>(seed % 2));
    for (int i = 0; i < 48 * 60 && !game.IsOver(); ++i) {
      const int seat = game.Turn();
      game.Throw(seat, seat == botSeat ? Pisti::ChooseBotCard(game, seat) : GreedyCard(game, seat, random));
    }
    // Winner is empty after a draw or an unfinished match, and an empty optional equals no seat,
    // so those count for neither side.
    if (game.Winner() == botSeat) ++botWins;
    if (game.Winner() == 1 - botSeat) ++greedyWins;
  }
  EXPECT_GT(botWins, 2 * greedyWins) << botWins << " to " << greedyWins;
}

}  // namespace
