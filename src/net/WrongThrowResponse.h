#pragma once
// Match-state opcode 7: the server refused the player's throw and sends the hand it holds.
// Posted on the bus. Card numbers are kept as sent; see CreateGameResponse.h.
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "MatchStatePayloads.h"

class WrongThrowResponse {
 public:
  WrongThrowResponse() = default;
  explicit WrongThrowResponse(const nlohmann::json& message);
  explicit WrongThrowResponse(const Wire::ThrowRefused& message);
  static std::optional<WrongThrowResponse> Read(std::string_view text);

  const std::vector<int>& GetCardList() const { return _cardList; }
  bool IsMyTurn() const { return _isMyTurn; }

 private:
  std::vector<int> _cardList;
  bool _isMyTurn = false;
};
