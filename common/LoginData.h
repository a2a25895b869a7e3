#pragma once
// The login data: the answer of "get_login_data", {"user_data": {..., "tables", "data": [{"user_id",
// "create_time" (decimal text), "value": {the record}}]}, "user_value": {"is_buyer", "is_admin"}}. The server
// writes it; the client reads it by the tolerant rule (counts, levels and stages as 32-bit
// numbers, balances and times as 64-bit).
#include <cstdint>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Wire {

struct LoginRecord {
  int wins = 0;
  int lost = 0;
  bool removeAd = false;
  std::int64_t lastBuyTime = 0;
  bool chatBan = false;
  int level = 0;
  std::int64_t nextDaily = 0;
  int gamesPlayed = 0;
  bool facebookPrize = false;
  bool feedbackBan = false;
  bool operator==(const LoginRecord&) const = default;
};

struct LoginData {
  // The object holding the tables, for readers that take only those.
  static constexpr const char* kUserData = "user_data";
  static constexpr const char* kTables = "tables";

  std::int64_t chip = 0;
  std::int64_t dailyBonus = 0;  // read as a 32-bit number
  std::string userName;
  std::string matchId;  // the running match, or ""
  std::string facebookId;
  int campaignStage = 0;
  std::string prizes;  // the wheel's multipliers, "1-2-3-5-10"
  bool isForce = false;  // the client is too old and must update
  std::vector<std::string> tables;  // "name-min-max" per room
  std::string userId;
  std::int64_t createTime = 0;
  LoginRecord record;
  bool isBuyer = false;
  bool isAdmin = false;  // the account may send administrators' messages
  bool operator==(const LoginData&) const = default;

  nlohmann::json Write() const;
  static LoginData Read(const nlohmann::json& j);
};

}  // namespace Wire
