#pragma once
// The profile of a bot opponent, as a match-start message describes it. Every field is text.
#include <string>

#include <nlohmann/json.hpp>

class BotModel {
 public:
  BotModel() = default;
  // Reads "bot_name", "bot_chip", "bot_win_count", "bot_lose_count", "bot_total_count" and
  // "opponent_profile_url"; the name loses its control characters.
  explicit BotModel(const nlohmann::json& message);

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
