#include "core/UserModel.h"

#include <nlohmann/json.hpp>

#include "WireRead.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/settings/BuildSettings.h"

using nlohmann::json;
using namespace Wire::Tolerant;

namespace {

constexpr const char* kEmailKey = "email";
constexpr const char* kNameKey = "name";

std::vector<std::string> SplitAtDash(const std::string& text) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  size_t start = 0;
  for (;;) {
    size_t dash = text.find('-', start);
    parts.push_back(text.substr(start, dash - start));
    if (dash == std::string::npos) break;
    start = dash + 1;
  }
  return parts;
}

}  // namespace

UserModel UserModel::FromLoginData(const json& loginData) {
  UserModel m;
  const json& userData = Object(loginData, "user_data");
  const json* data = Find(userData, "data");
  static const json empty = json::object();
  const json& d = data && data->is_array() && !data->empty() && (*data)[0].is_object() ? (*data)[0] : empty;
  const json& v = Object(d, "value");

  // Chips and the next bonus time are read as 64-bit: a 32-bit read corrupts balances above
  // 2,147,483,647, which the store's packs and the formatter's billions range reach.
  m._chip = Int64(userData, "chip");
  m._createTime = Int64(d, "create_time");
  m.SetDailyBonusChip(Int(userData, "daily_bonus"));
  m._userId = Text(d, "user_id");
  m._userName = Text(userData, "user_name");
  m._winCount = Int(v, "wins");
  m._lostCount = Int(v, "lost");
  m._removeAd = Bool(v, "remove_ad");
  m._lastBuyTime = Int64(v, "last_buy_time");
  m._currentMatchId = Text(userData, "match_id");
  m._hasChatBan = Bool(v, "chatBan");
  m._level = Int(v, "level");
  m._nextDailyBonusTime = Int64(v, "next_daily");
  m._gamesPlayed = Int(v, "gamesPlayed");
  m._getFacebookPrize = Bool(v, "facebook_prize");
  m.SetFacebookId(Text(userData, "facebook_id"));
  m._isBuyer = Bool(Object(loginData, "user_value"), "is_buyer");
  m._campaignStage = Int(userData, "campaign_stage");
  m._isFeedbackBan = Bool(v, "feedback_ban");
  m._carkifelekPrizeMults = SplitAtDash(Text(userData, "prizes"));
  return m;
}

std::vector<int> UserModel::GetCarkifelekPrizeMults() const {
  std::vector<int> mults;
  mults.reserve(_carkifelekPrizeMults.size());
  for (const std::string& text : _carkifelekPrizeMults) {
    std::int64_t value = ToInt64(json(text)).value_or(0);
    mults.push_back(value >= INT32_MIN && value <= INT32_MAX ? static_cast<int>(value) : 0);
  }
  return mults;
}

std::string UserModel::Email() const { return PlayerPrefs::GetString(kEmailKey, ""); }

void UserModel::SetEmail(const std::string& email) {
  _email = email;
  PlayerPrefs::SetString(kEmailKey, email);
}

std::string UserModel::FullName() const { return PlayerPrefs::GetString(kNameKey, ""); }

void UserModel::SetFullName(const std::string& fullName) {
  _fullName = fullName;
  PlayerPrefs::SetString(kNameKey, fullName);
}

void UserModel::SetFacebookId(std::string facebookId) {
  _facebookId = std::move(facebookId);
  _profileUrl = PictureUrlFor(_facebookId);
}

std::string UserModel::PictureUrlFor(const std::string& facebookId) {
  if (facebookId.empty()) return {};
  return BuildSettings::SocialPictureBase() + facebookId + "/picture?type=large";
}
