/*
 * Carries one accounts row as plain values, which ReadAccount in AccountStore.cpp fills column by
 * column, and derives two values from them on demand.
 */
#pragma once
// One player's stored record.
#include <cstdint>
#include <string>

namespace Server {

struct Account {
  std::string userId;
  std::string username;
  std::string displayName;
  std::string avatarUrl;
  std::int64_t chips = 0;
  int wins = 0;
  int lost = 0;
  int total = 0;
  std::string facebookId;
  std::string pushId;
  std::int64_t createTime = 0;
  std::int64_t lastTime = 0;
  std::int64_t dailyBonus = 0;
  std::int64_t nextDaily = 0;
  bool removeAd = false;
  std::int64_t lastBuyTime = 0;
  bool facebookPrize = false;
  int campaignStage = 0;
  bool isBuyer = false;
  bool chatBan = false;
  bool feedbackBan = false;
  bool isAdmin = false;

  // Starts at 1 and rises every ten wins: 9 wins give level 1, 10 give 2 and 25 give 3.
  int Level() const { return 1 + wins / 10; }
  const std::string& Name() const { return displayName.empty() ? username : displayName; }
};

}  // namespace Server
