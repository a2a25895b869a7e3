#pragma once
// Match-state opcode 6: a new hand is dealt within the deal. Posted on the bus.
// Card numbers are kept as sent; see CreateGameResponse.h before indexing by them.
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "MatchStatePayloads.h"

class NextMoveResponse {
 public:
  NextMoveResponse() = default;
  explicit NextMoveResponse(const nlohmann::json& message);
  explicit NextMoveResponse(const Wire::NextHands& message);
  static std::optional<NextMoveResponse> Read(std::string_view text);

  const std::vector<int>& getCardList() const { return _cardList; }
  int getOpponentCardCount() const { return _opponentCardCount; }

 private:
  std::vector<int> _cardList;
  int _opponentCardCount = 0;
};
