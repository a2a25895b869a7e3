#pragma once
// The profile of a bot opponent, as a match-start message describes it. Every field is text.
#include <string>

#include "MatchStatePayloads.h"

class BotModel {
 public:
  BotModel() = default;
  // The bot part of a match start (Wire::MatchStart) with the opponent's picture address; the
  // numbers become their decimal texts.
  BotModel(const Wire::BotOpponent& bot, std::string imageUrl);

  const std::string& Username() const { return _username; }
  const std::string& Chip() const { return _chip; }
  const std::string& WinCount() const { return _winCount; }
  const std::string& LoseCount() const { return _loseCount; }
  const std::string& TotalCount() const { return _totalCount; }
  const std::string& ImageUrl() const { return _imageUrl; }

 private:
  std::string _username;
  std::string _chip;
  std::string _winCount;
  std::string _loseCount;
  std::string _totalCount;
  std::string _imageUrl;
};
