#include "net/WrongThrowResponse.h"

#include "net/MessageReader.h"

using R = MessageReader;

WrongThrowResponse::WrongThrowResponse(const nlohmann::json& m)
    : _cardList(R::Cards(m, "correct_hand")), _isMyTurn(R::Bool(m, "is_your_turn")) {}

std::optional<WrongThrowResponse> WrongThrowResponse::Read(std::string_view text) {
  auto message = R::ParseObject(text);
  if (!message) return std::nullopt;
  return WrongThrowResponse(*message);
}
