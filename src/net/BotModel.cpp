#include "net/BotModel.h"

#include "net/MessageReader.h"

BotModel::BotModel(const nlohmann::json& message)
    : _username(MessageReader::Name(message, "bot_name")),
      _chip(MessageReader::String(message, "bot_chip")),
      _winCount(MessageReader::String(message, "bot_win_count")),
      _loseCount(MessageReader::String(message, "bot_lose_count")),
      _totalCount(MessageReader::String(message, "bot_total_count")),
      _imageUrl(MessageReader::String(message, "opponent_profile_url")) {}
