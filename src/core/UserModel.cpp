/*
 * Turns a login answer into a UserModel and keeps the e-mail and full name in the local
 * preferences, outside the login record. FromLoginData leaves the parsing to Wire::LoginData, then
 * copies the fields, going through a setter where a second field depends on the first. The prize
 * multipliers stay text until GetCarkifelekPrizeMults turns them into numbers.
 */
#include "core/UserModel.h"

#include <nlohmann/json.hpp>

#include "LoginData.h"
#include "SocialNetworkMessages.h"
#include "WireRead.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/settings/BuildSettings.h"

using nlohmann::json;
using namespace Wire::Tolerant;

namespace {

// UserModelManager reads the same two preferences by literal key, so a key changed here must
// change there too.
constexpr const char* kEmailKey = "email";
constexpr const char* kNameKey = "name";

// "5-10-20" gives "5", "10" and "20"; "5-" gives "5" and an empty part. Only an empty text gives
// no parts.
std::vector<std::string> SplitAtDash(const std::string& text) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  size_t start = 0;
  for (;;) {
    size_t dash = text.find('-', start);
    // With no dash left, npos minus start still covers the rest of the text, and substr stops at
    // its end.
    parts.push_back(text.substr(start, dash - start));
    if (dash == std::string::npos) break;
    start = dash + 1;
  }
  return parts;
}

}  // namespace

UserModel UserModel::FromLoginData(const json& loginData) {
  UserModel m;
  const Wire::LoginData data = Wire::LoginData::Read(loginData);
  // Chips and the next bonus time are read as 64-bit: a 32-bit read corrupts balances above
  // 2,147,483,647, which the store's packs and the formatter's billions range reach.
  m._chip = data.chip;
  m._createTime = data.createTime;
  // Goes through the setter so that a bonus of 0 also counts as claimed.
  m.SetDailyBonusChip(data.dailyBonus);
  m._userId = data.userId;
  m._userName = data.userName;
  m._winCount = data.record.wins;
  m._lostCount = data.record.lost;
  m._removeAd = data.record.removeAd;
  m._lastBuyTime = data.record.lastBuyTime;
  m._currentMatchId = data.matchId;
  m._hasChatBan = data.record.chatBan;
  m._level = data.record.level;
  m._nextDailyBonusTime = data.record.nextDaily;
  m._gamesPlayed = data.record.gamesPlayed;
  m._getFacebookPrize = data.record.facebookPrize;
  m.SetFacebookId(data.facebookId);
  m._isBuyer = data.isBuyer;
  m._isAdmin = data.isAdmin;
  m._campaignStage = data.campaignStage;
  m._isFeedbackBan = data.record.feedbackBan;
  m._carkifelekPrizeMults = SplitAtDash(data.prizes);
  return m;
}

std::vector<int> UserModel::GetCarkifelekPrizeMults() const {
  std::vector<int> mults;
  mults.reserve(_carkifelekPrizeMults.size());
  for (const std::string& text : _carkifelekPrizeMults) {
    std::int64_t value = ToInt64(json(text)).value_or(0);
    // A value outside int becomes 0 instead of being cut to 32 bits, where 4294967297 would turn
    // into 1. The entry is kept, so positions still match the text parts.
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
  return BuildSettings::SocialPictureBase() + Wire::SocialLargePicturePath(facebookId);
}
