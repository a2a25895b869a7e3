#pragma once
// The end screen (GameEndManager) as the screen flow drives it.
#include <cstdint>
#include <string>

class IEndScreen {
 public:
  virtual ~IEndScreen() = default;
  // Shows the end screen object itself (the screen flow shows it before it fills a panel).
  virtual void SetShown(bool shown) = 0;
  virtual void PlayWin(const std::string& userName, std::int64_t userPrize) = 0;
  virtual void PlayLose(const std::string& userName, std::int64_t userPrize, bool isBot) = 0;
  virtual void PlayDraw(const std::string& userName, std::int64_t userPrize, bool isBot) = 0;
  // Hides and resets the end screen.
  virtual void Hide() = 0;
  virtual void ShowLastChance(bool isWon, std::int64_t chip) = 0;
};
