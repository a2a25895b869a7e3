/*
 * Builds the new hand in steps: Read parses the text, returning nullopt if that fails, and the
 * chained constructors decode the fields and copy them.
 */
#include "net/NextMoveResponse.h"

#include "MatchStatePayloads.h"
#include "net/MessageReader.h"

using R = MessageReader;

NextMoveResponse::NextMoveResponse(const nlohmann::json& message) : NextMoveResponse(Wire::NextHands::Read(message)) {}

NextMoveResponse::NextMoveResponse(const Wire::NextHands& m)
    : _cardList(m.playerHand), _opponentCardCount(m.opponentCardCount) {}

std::optional<NextMoveResponse> NextMoveResponse::Read(std::string_view text) {
  auto message = R::ParseObject(text);
  if (!message) return std::nullopt;
  return NextMoveResponse(*message);
}
