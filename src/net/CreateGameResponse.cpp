/*
 * Turns match-start text into a response in three steps: Read parses the JSON object, the JSON
 * constructor decodes it into Wire::MatchStart, and the last constructor copies the fields. Text
 * that is not an object stops at the first step with nullopt.
 */
#include "net/CreateGameResponse.h"

#include "MatchStatePayloads.h"
#include "net/MessageReader.h"

using R = MessageReader;

CreateGameResponse::CreateGameResponse(const nlohmann::json& message) : CreateGameResponse(Wire::MatchStart::Read(message)) {}

// Chip counts become decimal text, which the matchmaking screen parses back to 64 bits. A table id
// of 3 becomes room index 2.
CreateGameResponse::CreateGameResponse(const Wire::MatchStart& m)
    : _isMyTurn(m.isYourTurn),
      _opponentCardCount(m.opponentCardCount),
      _isReconnect(m.isReconnect),
      _myPoints(m.myPoints),
      _opponentPoints(m.opponentPoints),
      _gamePoint(m.gamePoint),
      _opponentChips(std::to_string(m.opponentChips)),
      _myChips(std::to_string(m.myChips)),
      _opponentName(m.opponentName),
      _myName(m.myName),
      _gameType(m.gameType),
      _opponentId(m.opponentId),
      _gamePrize(m.gamePrize),
      _myProfileUrl(m.myProfileUrl),
      _opponentProfileUrl(m.opponentProfileUrl),
      _matchId(m.matchId),
      _totalCardCount(m.totalCardCount),
      // The server counts rooms from 1.
      _tableId(m.tableId ? *m.tableId - 1 : -1),
      _myCollectCardCount(m.yourTotalCard),
      _opponentCollectCardCount(m.opponentTotalCard),
      _cardList(m.playerHand),
      _pileList(m.firstPile) {
  // Without a bot part _botModel stays empty, so its presence tells a bot opponent apart.
  if (m.bot) _botModel.emplace(*m.bot, m.opponentProfileUrl);
}

std::optional<CreateGameResponse> CreateGameResponse::Read(std::string_view text) {
  auto message = R::ParseObject(text);
  if (!message) return std::nullopt;
  return CreateGameResponse(*message);
}
