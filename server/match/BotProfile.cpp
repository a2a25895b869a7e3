#include "match/BotProfile.h"

#include "SocialNetworkMessages.h"

namespace Server {

BotProfile BotProfile::Make(const std::string& humanId, std::int64_t stake, const std::vector<std::string>& names,
                            const std::string& baseUrl, const std::function<std::uint64_t()>& random) {
  BotProfile bot;
  bot.userId = humanId + "b";
  bot.name = names.empty() ? "Bot" : names[random() % names.size()];
  // Somewhere between 3 and 40 stakes, in round figures, like a player who belongs in the room.
  bot.chips = (stake * static_cast<std::int64_t>(3 + random() % 38) / 10) * 10;
  bot.wins = static_cast<int>(20 + random() % 480);
  bot.lost = static_cast<int>(20 + random() % 480);
  bot.total = bot.wins + bot.lost + static_cast<int>(random() % 20);
  bot.pictureUrl = baseUrl + "/pictures/" + Wire::SocialLargePicturePath("bot" + std::to_string(random() % 50));
  return bot;
}

}  // namespace Server
