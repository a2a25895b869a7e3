/*
 * Reduces the match-over payload to its winner, a missing one becoming an empty string; text that
 * does not parse gives nullopt.
 */
#include "net/EndGameResponse.h"

#include "MatchStatePayloads.h"
#include "net/MessageReader.h"

EndGameResponse::EndGameResponse(const nlohmann::json& m)
    : _winnerId(Wire::MatchOver::Read(m).winner.value_or("")) {}

std::optional<EndGameResponse> EndGameResponse::Read(std::string_view text) {
  auto message = MessageReader::ParseObject(text);
  if (!message) return std::nullopt;
  return EndGameResponse(*message);
}
