#pragma once
// Profile viewing as the table uses it. A null link: profiles are not shown yet.
#include <string>

struct BotProfile {
  std::string username, chip, winCount, loseCount, totalCount, imageUrl;
};

class IProfileManager {
 public:
  virtual ~IProfileManager() = default;
  virtual void ShowBot(const BotProfile& bot) = 0;
};
