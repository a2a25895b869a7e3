#pragma once
// Decks laid out by hand for the rules and bot tests.
#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "Protocol.h"
#include "pisti/PistiGame.h"

namespace PistiDecks {

// `prefix` first (pile bottom first, then the hands deal by deal), then every other card in order.
inline std::vector<int> DeckStartingWith(const std::vector<int>& prefix) {
  std::vector<int> deck = prefix;
  for (int card = 1; card <= Pisti::kCardCount; ++card)
    if (std::find(prefix.begin(), prefix.end(), card) == prefix.end()) deck.push_back(card);
  return deck;
}

// A whole round thrown in a known order: throws[i] is thrown by the starter for even i.
struct Round {
  std::vector<int> pile;
  std::vector<int> throws;

  std::vector<int> Deck() const {
    std::vector<int> deck = pile;
    for (std::size_t deal = 0; deal < throws.size(); deal += 8) {
      for (std::size_t i = 0; i < 8; i += 2) deck.push_back(throws[deal + i]);
      for (std::size_t i = 1; i < 8; i += 2) deck.push_back(throws[deal + i]);
    }
    return deck;
  }
};

// Lays `fixed` (throw index to card) and fills the other throws with the remaining cards in
// order, never next to a card of the same rank, so only the fixed cards can capture.
inline Round MakeRound(const std::vector<int>& pile, const std::map<int, int>& fixed) {
  std::vector<int> rest;
  for (int card = 1; card <= Pisti::kCardCount; ++card) {
    const bool used = std::find(pile.begin(), pile.end(), card) != pile.end() ||
                      std::any_of(fixed.begin(), fixed.end(), [card](const auto& entry) { return entry.second == card; });
    if (!used) rest.push_back(card);
  }
  Round round{pile, std::vector<int>(48, 0)};
  for (int i = 0; i < 48; ++i) {
    if (auto it = fixed.find(i); it != fixed.end()) {
      round.throws[i] = it->second;
      continue;
    }
    const int previous = i == 0 ? pile.back() : round.throws[i - 1];
    const auto next = fixed.find(i + 1);
    auto pick = std::find_if(rest.begin(), rest.end(), [&](int card) {
      return Protocol::CardRank(card) != Protocol::CardRank(previous) &&
             (next == fixed.end() || Protocol::CardRank(card) != Protocol::CardRank(next->second));
    });
    if (pick == rest.end()) return {};  // the layout cannot be filled; the caller's checks fail
    round.throws[i] = *pick;
    rest.erase(pick);
  }
  return round;
}

// Plays both seats with the bot until the match ends; false if it does not end within
// `maxThrows` or a throw is refused.
inline bool PlayToTheEnd(Pisti::Game& game, int maxThrows = 48 * 60) {
  for (int i = 0; i < maxThrows && !game.IsOver(); ++i)
    if (!game.Throw(game.Turn(), Pisti::ChooseBotCard(game, game.Turn())).accepted) return false;
  return game.IsOver();
}

inline int SumPoints(const std::vector<int>& cards) {
  int sum = 0;
  for (int card : cards) sum += Pisti::CardPoints(card);
  return sum;
}

}  // namespace PistiDecks
