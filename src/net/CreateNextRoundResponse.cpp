/*
 * Turns the text of a next-deal message into the object ResponseFactory posts: Read parses it, the
 * JSON constructor decodes the fields, and the Wire constructor copies them.
 */
#include "net/CreateNextRoundResponse.h"

#include "MatchStatePayloads.h"
#include "net/MessageReader.h"

using R = MessageReader;

CreateNextRoundResponse::CreateNextRoundResponse(const nlohmann::json& message) : CreateNextRoundResponse(Wire::NextRound::Read(message)) {}

CreateNextRoundResponse::CreateNextRoundResponse(const Wire::NextRound& m)
    : _isMyTurn(m.isYourTurn),
      _opponentCardCount(m.opponentCardCount),
      _totalCardCount(m.totalCardCount),
      _cardList(m.playerHand),
      _pileList(m.firstPile) {}

std::optional<CreateNextRoundResponse> CreateNextRoundResponse::Read(std::string_view text) {
  auto message = R::ParseObject(text);
  // Text that does not parse gives nullopt, so no half-filled deal reaches the bus.
  if (!message) return std::nullopt;
  return CreateNextRoundResponse(*message);
}
