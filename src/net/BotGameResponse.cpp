/*
 * Reduces a bot-match message to the id of the match to join; text that ParseObject rejects gives
 * nullopt.
 */
#include "net/BotGameResponse.h"

#include "MatchStatePayloads.h"
#include "net/MessageReader.h"

BotGameResponse::BotGameResponse(const nlohmann::json& m) : _matchId(Wire::BotMatchReady::Read(m).botMatch) {}

std::optional<BotGameResponse> BotGameResponse::Read(std::string_view text) {
  auto message = MessageReader::ParseObject(text);
  if (!message) return std::nullopt;
  return BotGameResponse(*message);
}
