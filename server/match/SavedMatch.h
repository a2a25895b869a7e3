#pragma once
// What a running match is made of, in the form MatchStore keeps: the table (kind, room, stake,
// target), both seats with their players or the bot and its profile, and the whole game state.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "match/BotProfile.h"
#include "match/MatchKind.h"
#include "pisti/PistiGame.h"

namespace Server {

struct SavedMatch {
  struct Seat {
    std::string userId;
    std::string name;
    std::string pictureUrl;
    std::optional<BotProfile> bot;
  };

  std::string id;
  MatchKind kind = MatchKind::Search;
  int room = 0;
  std::int64_t stake = 0;
  int target = 0;
  std::vector<Seat> seats;
  Pisti::GameState game;

  std::string ToText() const;
  // Throws std::exception on a text that is not a saved match (unreadable, a key missing, a
  // value of the wrong type or out of range). The game state itself is checked by Pisti::Game.
  static SavedMatch FromText(const std::string& text);
};

}  // namespace Server
