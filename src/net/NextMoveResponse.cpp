#include "net/NextMoveResponse.h"

#include "net/MessageReader.h"

using R = MessageReader;

NextMoveResponse::NextMoveResponse(const nlohmann::json& m)
    : _cardList(R::Cards(m, "player_hand")), _opponentCardCount(R::Int(m, "opponent_card_count")) {}

std::optional<NextMoveResponse> NextMoveResponse::Read(std::string_view text) {
  auto message = R::ParseObject(text);
  if (!message) return std::nullopt;
  return NextMoveResponse(*message);
}
