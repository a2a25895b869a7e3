#include "net/CreateNextRoundResponse.h"

#include "net/MessageReader.h"

using R = MessageReader;

CreateNextRoundResponse::CreateNextRoundResponse(const nlohmann::json& m)
    : _isMyTurn(R::Bool(m, "is_your_turn")),
      _opponentCardCount(R::Int(m, "opponent_card_count")),
      _totalCardCount(R::Int(m, "total_card_count")),
      _cardList(R::Cards(m, "player_hand")),
      _pileList(R::Cards(m, "first_pile")) {}

std::optional<CreateNextRoundResponse> CreateNextRoundResponse::Read(std::string_view text) {
  auto message = R::ParseObject(text);
  if (!message) return std::nullopt;
  return CreateNextRoundResponse(*message);
}
