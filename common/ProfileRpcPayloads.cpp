/*
 * Writes the profile, device and prize messages as JSON and reads the answers back by the tolerant
 * rule. The profile answer is the nested one: the account fields sit directly under the user
 * object, while the game record and its viewers sit two levels deeper, in the first element of a
 * data array. ProfileAnswer::Write builds that shape from the inside out and Read walks it from
 * the outside in, so the two must change together.
 */
#include "ProfileRpcPayloads.h"

#include "WireRead.h"

namespace Wire {

namespace {
constexpr const char* kUserData = "user_data";
constexpr const char* kChip = "chip";
constexpr const char* kUserName = "user_name";
constexpr const char* kFacebookId = "facebook_id";
constexpr const char* kData = "data";
constexpr const char* kUserId = "user_id";
constexpr const char* kValue = "value";
constexpr const char* kGamesPlayed = "gamesPlayed";
constexpr const char* kLost = "lost";
constexpr const char* kWins = "wins";
constexpr const char* kViewers = "viewers";
constexpr const char* kName = "name";
constexpr const char* kUid = "uid";
constexpr const char* kTime = "time";
constexpr const char* kPpUrl = "pp_url";
}  // namespace

nlohmann::ordered_json ProfileRequest::Write() const { return {{kId, id}}; }

nlohmann::json ProfileAnswer::Write() const {
  // An explicit array, so that a profile without viewers is written with [] and not null.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& v : viewers) list.push_back({{kName, v.name}, {kUid, v.uid}, {kTime, v.time}, {kPpUrl, v.ppUrl}});
  nlohmann::json value = {{kGamesPlayed, gamesPlayed}, {kLost, lost}, {kWins, wins}, {kViewers, list}};
  return {{kUserData,
           {{kChip, chip},
            {kUserName, userName},
            {kFacebookId, facebookId},
            {kData, nlohmann::json::array({{{kUserId, userId}, {kValue, value}}})}}}};
}

ProfileAnswer ProfileAnswer::Read(const nlohmann::json& j) {
  ProfileAnswer a;
  const nlohmann::json& user = Tolerant::Object(j, kUserData);
  a.chip = Tolerant::Int64(user, kChip);
  a.userName = Tolerant::Name(user, kUserName);
  a.facebookId = Tolerant::Text(user, kFacebookId);
  const nlohmann::json* data = Tolerant::Find(user, kData);
  // Without a record the answer keeps the chip, name and social id read above; the user id stays
  // empty, the counts 0 and the viewers none. The emptiness test must also come before front(),
  // which is undefined on an empty array.
  if (!data || !data->is_array() || data->empty()) return a;
  // Just the first element counts; further ones are ignored.
  const nlohmann::json& first = data->front();
  a.userId = Tolerant::Text(first, kUserId);
  const nlohmann::json& value = Tolerant::Object(first, kValue);
  a.gamesPlayed = Tolerant::Int64(value, kGamesPlayed);
  a.lost = Tolerant::Int64(value, kLost);
  a.wins = Tolerant::Int64(value, kWins);
  a.viewers = Tolerant::List<ProfileViewer>(value, kViewers, [](const nlohmann::json& v) {
    return ProfileViewer{Tolerant::Name(v, kName), Tolerant::Text(v, kUid), Tolerant::Int64(v, kTime),
                         Tolerant::Text(v, kPpUrl)};
  });
  // The viewers come oldest first, so cutting at the front keeps the newest: of 130 viewers the
  // first 30 go and 100 stay. The size test is needed because end() - kMaxViewers would point
  // before the beginning of a shorter list.
  if (a.viewers.size() > kMaxViewers) a.viewers.erase(a.viewers.begin(), a.viewers.end() - kMaxViewers);
  return a;
}

nlohmann::ordered_json ReplaceDeviceRequest::Write() const {
  return {{kFacebookId, facebookId}, {kDeviceId, deviceId}, {kToken, token}};
}

nlohmann::json ReplaceDeviceAnswer::Write() const { return {{kOk, ok}}; }

ReplaceDeviceAnswer ReplaceDeviceAnswer::Read(const nlohmann::json& j) { return {Tolerant::Text(j, kOk)}; }

nlohmann::json FacebookPrizeAnswer::Write() const { return {{kChip, chip}}; }

FacebookPrizeAnswer FacebookPrizeAnswer::Read(const nlohmann::json& j) { return {Tolerant::Int64(j, kChip)}; }

}  // namespace Wire
