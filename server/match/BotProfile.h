#pragma once
// The made-up player a bot match shows in the opponent's seat.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace Server {

struct BotProfile {
  std::string userId;      // the human's id plus one character, so the client recognises a bot
  std::string name;
  std::int64_t chips = 0;
  int wins = 0;
  int lost = 0;
  int total = 0;
  std::string pictureUrl;

  static BotProfile Make(const std::string& humanId, std::int64_t stake, const std::vector<std::string>& names,
                         const std::string& baseUrl, const std::function<std::uint64_t()>& random);
};

}  // namespace Server
