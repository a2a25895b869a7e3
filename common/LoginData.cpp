/*
 * Converts the login data between one flat struct and a deeply nested JSON object. The account
 * fields sit directly in the user data object, while the user id, the creation time and the game
 * record sit in the first element of its "data" array, the record one level deeper under "value".
 * The buyer and admin flags stand apart in "user_value". Write and Read mirror each other, so a
 * new field needs a key and a line in both, at the same level.
 */
#include "LoginData.h"

#include "WireRead.h"

namespace Wire {

using nlohmann::json;
namespace T = Tolerant;

namespace {
constexpr const char* kChip = "chip";
constexpr const char* kDailyBonus = "daily_bonus";
constexpr const char* kUserName = "user_name";
constexpr const char* kMatchId = "match_id";
constexpr const char* kFacebookId = "facebook_id";
constexpr const char* kCampaignStage = "campaign_stage";
constexpr const char* kPrizes = "prizes";
constexpr const char* kIsForce = "is_force";
constexpr const char* kData = "data";
constexpr const char* kUserId = "user_id";
constexpr const char* kCreateTime = "create_time";
constexpr const char* kValue = "value";
constexpr const char* kWins = "wins";
constexpr const char* kLost = "lost";
constexpr const char* kRemoveAd = "remove_ad";
constexpr const char* kLastBuyTime = "last_buy_time";
constexpr const char* kChatBan = "chatBan";
constexpr const char* kLevel = "level";
constexpr const char* kNextDaily = "next_daily";
constexpr const char* kGamesPlayed = "gamesPlayed";
constexpr const char* kFacebookPrize = "facebook_prize";
constexpr const char* kFeedbackBan = "feedback_ban";
constexpr const char* kUserValue = "user_value";
constexpr const char* kIsBuyer = "is_buyer";
constexpr const char* kIsAdmin = "is_admin";
}  // namespace

json LoginData::Write() const {
  const LoginRecord& r = record;
  // Innermost level: the game record, which becomes "value" in the single "data" element below.
  json value = {{kWins, r.wins},           {kLost, r.lost},           {kRemoveAd, r.removeAd},
                {kLastBuyTime, r.lastBuyTime}, {kChatBan, r.chatBan}, {kLevel, r.level},
                {kNextDaily, r.nextDaily}, {kGamesPlayed, r.gamesPlayed}, {kFacebookPrize, r.facebookPrize},
                {kFeedbackBan, r.feedbackBan}};
  // The "data" entry is an array holding exactly one object, the shape Read looks for. In it
  // createTime is written as decimal text, while chip stays a number.
  json userData = {{kChip, chip},
                   {kDailyBonus, dailyBonus},
                   {kUserName, userName},
                   {kMatchId, matchId},
                   {kFacebookId, facebookId},
                   {kCampaignStage, campaignStage},
                   {kPrizes, prizes},
                   {kIsForce, isForce},
                   {kTables, tables},
                   {kData, json::array({{{kUserId, userId}, {kCreateTime, std::to_string(createTime)}, {kValue, value}}})}};
  return {{kUserData, userData}, {kUserValue, {{kIsBuyer, isBuyer}, {kIsAdmin, isAdmin}}}};
}

LoginData LoginData::Read(const json& j) {
  LoginData m;
  const json& userData = T::Object(j, kUserData);
  const json* data = T::Find(userData, kData);
  // Static, so the reference d below can bind to it without a copy when there is no usable "data"
  // element.
  static const json empty = json::object();
  // The order of the checks matters: the pointer is tested first, then the type and size, and [0]
  // is touched last, because indexing an empty const array is undefined. With "data" as [] or [5],
  // d is the empty object; elements after the first are ignored.
  const json& d = data && data->is_array() && !data->empty() && (*data)[0].is_object() ? (*data)[0] : empty;
  const json& v = T::Object(d, kValue);
  m.chip = T::Int64(userData, kChip);
  m.dailyBonus = T::Int(userData, kDailyBonus);
  m.userName = T::Text(userData, kUserName);
  m.matchId = T::Text(userData, kMatchId);
  m.facebookId = T::Text(userData, kFacebookId);
  m.campaignStage = T::Int(userData, kCampaignStage);
  m.prizes = T::Text(userData, kPrizes);
  m.isForce = T::Bool(userData, kIsForce);
  m.tables = T::Texts(userData, kTables);
  m.userId = T::Text(d, kUserId);
  m.createTime = T::Int64(d, kCreateTime);
  // Filled by position in the member order of LoginRecord. Neighbours of the same type, such as
  // wins and lost, could be swapped without a compile error.
  m.record = {T::Int(v, kWins),       T::Int(v, kLost),          T::Bool(v, kRemoveAd),     T::Int64(v, kLastBuyTime),
              T::Bool(v, kChatBan),   T::Int(v, kLevel),         T::Int64(v, kNextDaily),   T::Int(v, kGamesPlayed),
              T::Bool(v, kFacebookPrize), T::Bool(v, kFeedbackBan)};
  // These flags are looked up from the root j, as "user_value" is a sibling of the user data and
  // not part of it.
  m.isBuyer = T::Bool(T::Object(j, kUserValue), kIsBuyer);
  m.isAdmin = T::Bool(T::Object(j, kUserValue), kIsAdmin);
  return m;
}

}  // namespace Wire
