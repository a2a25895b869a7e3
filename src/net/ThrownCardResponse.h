#pragma once
// Match-state opcode 3: a card thrown by either player was accepted. Posted on the bus.
// getCardNo is kept as sent (it may lie outside 1..52): check Protocol::IsValidCard before
// using it as an index or a picture name.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "MatchStatePayloads.h"

class ThrownCardResponse {
 public:
  ThrownCardResponse() = default;
  // "your_total_card" and "opponent_total_card" read as -1 when absent: the screen keeps its count.
  explicit ThrownCardResponse(const nlohmann::json& message);
  explicit ThrownCardResponse(const Wire::ThrowAccepted& message);
  static std::optional<ThrownCardResponse> Read(std::string_view text);

  const std::string& getPlayerId() const { return _playerId; }
  int getCardNo() const { return _cardNo; }
  const std::string& getWhosePisti() const { return _whosePisti; }
  // The message names who made a pişti (the key holds a value that is not null).
  bool isPisti() const { return _isPisti; }
  const std::string& getWhoseCollect() const { return _whoseCollect; }
  bool isCollect() const { return _isCollect; }
  int OtherPoints() const { return _otherPoints; }
  int getPoints() const { return _points; }
  int MyCollectCardCount() const { return _myCollectCardCount; }
  int OpponentCollectCardCount() const { return _opponentCollectCardCount; }
  int ThrownCardPoint() const { return _thrownCardPoint; }

 private:
  std::string _playerId;
  int _cardNo = 0;
  std::string _whosePisti;
  bool _isPisti = false;
  std::string _whoseCollect;
  bool _isCollect = false;
  int _otherPoints = 0;
  int _points = 0;
  int _myCollectCardCount = -1;
  int _opponentCollectCardCount = -1;
  int _thrownCardPoint = 0;
};
