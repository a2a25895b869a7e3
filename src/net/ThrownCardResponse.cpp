#include "net/ThrownCardResponse.h"

#include "net/MessageReader.h"

using R = MessageReader;

ThrownCardResponse::ThrownCardResponse(const nlohmann::json& m)
    : _playerId(R::String(m, "thrown_user")),
      _cardNo(R::Int(m, "thrown_card")),
      _whosePisti(R::String(m, "whose_pisti")),
      _isPisti(R::HasValue(m, "whose_pisti")),
      _whoseCollect(R::String(m, "whose_collect")),
      _isCollect(R::HasValue(m, "whose_collect")),
      _otherPoints(R::Int(m, "other_point")),
      _points(R::Int(m, "player_point")),
      _myCollectCardCount(R::Int(m, "your_total_card", -1)),
      _opponentCollectCardCount(R::Int(m, "opponent_total_card", -1)),
      _thrownCardPoint(R::Int(m, "thrown_card_point")) {}

std::optional<ThrownCardResponse> ThrownCardResponse::Read(std::string_view text) {
  auto message = R::ParseObject(text);
  if (!message) return std::nullopt;
  return ThrownCardResponse(*message);
}
