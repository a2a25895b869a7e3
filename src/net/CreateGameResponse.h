#pragma once
// Match-state opcode 2: a match starts, or is resumed after a reconnection. Posted on the bus.
//
// Card lists hold the numbers exactly as the server sent them (at most 52): a number of 0 or
// less is a placeholder to skip, and a number above 52 is no card at all. Check
// Protocol::IsValidCard before using a number as an index or a picture name.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "MatchStatePayloads.h"
#include "net/BotModel.h"

class CreateGameResponse {
 public:
  CreateGameResponse() = default;
  // Missing keys read as 0, false or empty; "table_id" as -1.
  explicit CreateGameResponse(const nlohmann::json& message);
  explicit CreateGameResponse(const Wire::MatchStart& message);
  // nullopt when the text is not a JSON object.
  static std::optional<CreateGameResponse> Read(std::string_view text);

  bool IsMyTurn() const { return _isMyTurn; }
  int GetOpponentCardCount() const { return _opponentCardCount; }
  bool IsReconnect() const { return _isReconnect; }
  int MyPoints() const { return _myPoints; }
  int OpponentPoints() const { return _opponentPoints; }
  int GamePoint() const { return _gamePoint; }
  // Decimal texts.
  const std::string& OpponentChips() const { return _opponentChips; }
  const std::string& MyChips() const { return _myChips; }
  // Control characters removed.
  const std::string& OpponentName() const { return _opponentName; }
  const std::string& MyName() const { return _myName; }
  const std::string& GameType() const { return _gameType; }
  const std::string& OpponentId() const { return _opponentId; }
  std::int64_t GamePrize() const { return _gamePrize; }
  const std::string& MyProfileUrl() const { return _myProfileUrl; }
  const std::string& OpponentProfileUrl() const { return _opponentProfileUrl; }
  const std::string& MatchId() const { return _matchId; }
  int TotalCardCount() const { return _totalCardCount; }
  // The room index from 0 (the server counts from 1); -1 when the message names none.
  int TableId() const { return _tableId; }
  int MyCollectCardCount() const { return _myCollectCardCount; }
  int OpponentCollectCardCount() const { return _opponentCollectCardCount; }
  // Only when the message has "bot_name".
  const std::optional<::BotModel>& BotModel() const { return _botModel; }
  const std::vector<int>& GetCardList() const { return _cardList; }
  const std::vector<int>& GetPileList() const { return _pileList; }

 private:
  bool _isMyTurn = false;
  int _opponentCardCount = 0;
  bool _isReconnect = false;
  int _myPoints = 0;
  int _opponentPoints = 0;
  int _gamePoint = 0;
  std::string _opponentChips = "0";
  std::string _myChips = "0";
  std::string _opponentName;
  std::string _myName;
  std::string _gameType;
  std::string _opponentId;
  std::int64_t _gamePrize = 0;
  std::string _myProfileUrl;
  std::string _opponentProfileUrl;
  std::string _matchId;
  int _totalCardCount = 0;
  int _tableId = -1;
  int _myCollectCardCount = 0;
  int _opponentCollectCardCount = 0;
  std::optional<::BotModel> _botModel;
  std::vector<int> _cardList;
  std::vector<int> _pileList;
};
