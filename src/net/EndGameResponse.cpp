#include "net/EndGameResponse.h"

#include "net/MessageReader.h"

EndGameResponse::EndGameResponse(const nlohmann::json& m) : _winnerId(MessageReader::String(m, "winner")) {}

std::optional<EndGameResponse> EndGameResponse::Read(std::string_view text) {
  auto message = MessageReader::ParseObject(text);
  if (!message) return std::nullopt;
  return EndGameResponse(*message);
}
