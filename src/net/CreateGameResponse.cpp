#include "net/CreateGameResponse.h"

#include <limits>

#include "net/MessageReader.h"

using R = MessageReader;

CreateGameResponse::CreateGameResponse(const nlohmann::json& m)
    : _isMyTurn(R::Bool(m, "is_your_turn")),
      _opponentCardCount(R::Int(m, "opponent_card_count")),
      _isReconnect(R::Bool(m, "is_reconnect")),
      _myPoints(R::Int(m, "my_points")),
      _opponentPoints(R::Int(m, "opponent_points")),
      _gamePoint(R::Int(m, "game_point")),
      _opponentChips(std::to_string(R::Int64(m, "opponent_chips"))),
      _myChips(std::to_string(R::Int64(m, "my_chips"))),
      _opponentName(R::Name(m, "opponent_name")),
      _myName(R::Name(m, "my_name")),
      _gameType(R::String(m, "game_type")),
      _opponentId(R::String(m, "opponent_id")),
      _gamePrize(R::Int64(m, "game_prize")),
      _myProfileUrl(R::String(m, "my_profile_url")),
      _opponentProfileUrl(R::String(m, "opponent_profile_url")),
      _matchId(R::String(m, "match_id")),
      _totalCardCount(R::Int(m, "total_card_count")),
      _myCollectCardCount(R::Int(m, "your_total_card")),
      _opponentCollectCardCount(R::Int(m, "opponent_total_card")),
      _cardList(R::Cards(m, "player_hand")),
      _pileList(R::Cards(m, "first_pile")) {
  // The server counts rooms from 1. An unreadable value is treated as absent.
  constexpr int kAbsent = std::numeric_limits<int>::min();
  int tableId = R::Int(m, "table_id", kAbsent);
  _tableId = tableId == kAbsent ? -1 : tableId - 1;
  if (R::Has(m, "bot_name")) _botModel.emplace(m);
}

std::optional<CreateGameResponse> CreateGameResponse::Read(std::string_view text) {
  auto message = R::ParseObject(text);
  if (!message) return std::nullopt;
  return CreateGameResponse(*message);
}
