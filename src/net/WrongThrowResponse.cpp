/*
 * Turns a refused-throw message into a WrongThrowResponse. Text that does not parse to an object
 * gives nullopt; otherwise the JSON constructor reads the wire payload and delegates to the
 * payload constructor, which copies the fields.
 */
#include "net/WrongThrowResponse.h"

#include "MatchStatePayloads.h"
#include "net/MessageReader.h"

using R = MessageReader;

WrongThrowResponse::WrongThrowResponse(const nlohmann::json& message) : WrongThrowResponse(Wire::ThrowRefused::Read(message)) {}

WrongThrowResponse::WrongThrowResponse(const Wire::ThrowRefused& m)
    : _cardList(m.correctHand), _isMyTurn(m.isYourTurn) {}

std::optional<WrongThrowResponse> WrongThrowResponse::Read(std::string_view text) {
  auto message = R::ParseObject(text);
  if (!message) return std::nullopt;
  return WrongThrowResponse(*message);
}
