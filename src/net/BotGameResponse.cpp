#include "net/BotGameResponse.h"

#include "net/MessageReader.h"

BotGameResponse::BotGameResponse(const nlohmann::json& m) : _matchId(MessageReader::String(m, "bot_match")) {}

std::optional<BotGameResponse> BotGameResponse::Read(std::string_view text) {
  auto message = MessageReader::ParseObject(text);
  if (!message) return std::nullopt;
  return BotGameResponse(*message);
}
