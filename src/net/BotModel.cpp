/*
 * Copies the bot's name, turns its four numbers into decimal text and moves the picture address
 * in.
 */
#include "net/BotModel.h"

BotModel::BotModel(const Wire::BotOpponent& bot, std::string imageUrl)
    : _username(bot.name),
      _chip(std::to_string(bot.chips)),
      _winCount(std::to_string(bot.wins)),
      _loseCount(std::to_string(bot.lost)),
      _totalCount(std::to_string(bot.total)),
      _imageUrl(std::move(imageUrl)) {}
