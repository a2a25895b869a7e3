#pragma once
// One open table of the lobby list: a player waits at it for an opponent.
#include <cstdint>
#include <string>

namespace Models {

struct TableViewModel {
  std::string Id;     // the match id
  std::string Name;   // the waiting player's name, control characters removed
  std::string PpUrl;  // the waiting player's picture address
  std::int64_t PlayerChip = 0;
  std::int64_t Bet = 0;
  int Points = 0;  // target score
};

}  // namespace Models
