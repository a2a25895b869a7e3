#pragma once
// Match-state opcode 11: the next deal of the same match. Posted on the bus.
// Card numbers are kept as sent; see CreateGameResponse.h before indexing by them.
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "MatchStatePayloads.h"

class CreateNextRoundResponse {
 public:
  CreateNextRoundResponse() = default;
  explicit CreateNextRoundResponse(const nlohmann::json& message);
  explicit CreateNextRoundResponse(const Wire::NextRound& message);
  static std::optional<CreateNextRoundResponse> Read(std::string_view text);

  bool IsMyTurn() const { return _isMyTurn; }
  int GetOpponentCardCount() const { return _opponentCardCount; }
  int TotalCardCount() const { return _totalCardCount; }
  const std::vector<int>& GetCardList() const { return _cardList; }
  const std::vector<int>& GetPileList() const { return _pileList; }

 private:
  bool _isMyTurn = false;
  int _opponentCardCount = 0;
  int _totalCardCount = 0;
  std::vector<int> _cardList;
  std::vector<int> _pileList;
};
