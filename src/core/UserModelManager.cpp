/*
 * Gives the rest of the program static access to one optional UserModel, which SetUserModel fills
 * and Reset empties. Calls that concern the record test the optional first: getters fall back to
 * an empty value and setters drop theirs, so a value set before the record arrives is lost. The
 * status, the switches and the two picture addresses live beside the record, so replacing it
 * leaves them alone.
 */
#include "core/UserModelManager.h"

#include "core/persistentlog/PistiLogger.h"
#include "platform/prefs/PlayerPrefs.h"

// Replaces the whole record. The match bet, the last-chance flag and the social token are not read
// by FromLoginData, so a model fresh from it brings them back to their defaults.
void UserModelManager::SetUserModel(UserModel userModel) { _userModel = std::move(userModel); }

// Points into the optional's own storage: Reset leaves the pointer dangling, and a later
// SetUserModel changes what it shows.
UserModel* UserModelManager::GetUserModel() { return _userModel ? &*_userModel : nullptr; }

void UserModelManager::UpdateUserModelForFacebook(const std::string& username, const std::string& facebookToken,
                                                  const std::string& facebookId, const std::string& email,
                                                  const std::string& fullName) {
  // Returns before the preferences are written too, so without a record the e-mail and full name
  // are not stored either.
  if (!_userModel) return;
  _userModel->SetUserName(username);
  _userModel->SetFacebookToken(facebookToken);
  // Also rebuilds the picture address, so PpUrl and IsLoggedFacebookBefore follow the new id at
  // once.
  _userModel->SetFacebookId(facebookId);
  _userModel->SetEmail(email);
  _userModel->SetFullName(fullName);
}

bool UserModelManager::IsLoggedFacebookBefore() { return _userModel && _userModel->IsLinkedFB(); }

std::string UserModelManager::PpUrl() { return _userModel ? _userModel->ProfileUrl() : std::string(); }
std::string UserModelManager::UserName() { return _userModel ? _userModel->UserName() : std::string(); }
std::string UserModelManager::UserChips() { return std::to_string(Chips()); }
std::int64_t UserModelManager::Chips() { return _userModel ? _userModel->Chip() : 0; }
std::string UserModelManager::UserId() { return _userModel ? _userModel->GetUserId() : std::string(); }

// Drops the last character and compares the rest with the player's id: for player "abc", "abc1" is
// a bot, while "abc" itself shortens to "ab" and is not.
bool UserModelManager::IsBot(std::string_view id) {
  if (id.empty()) return true;
  // Without the empty-id test, a one-character id would shorten to "" and match a record that has
  // no user id.
  if (!_userModel || _userModel->GetUserId().empty()) return false;
  return id.substr(0, id.size() - 1) == _userModel->GetUserId();
}

bool UserModelManager::CanClaimDailyBonus() { return _userModel && !_userModel->IsClaimedDailyBonus(); }
// Sets only the claimed flag; DailyBonusChip still returns the amount afterwards.
void UserModelManager::ClaimDailyBonus() {
  if (_userModel) _userModel->ClaimDailyBonus();
}
int UserModelManager::DailyBonusChip() { return _userModel ? _userModel->DailyBonusChip() : 0; }
std::int64_t UserModelManager::NextDailyBonusTime() { return _userModel ? _userModel->NextDailyBonusTime() : 0; }
// Also resets the claimed flag: 500 makes the bonus claimable again, even after a claim, and 0
// marks it claimed.
void UserModelManager::SetDailyBonusChip(int dbChip) {
  if (_userModel) _userModel->SetDailyBonusChip(dbChip);
}
void UserModelManager::SetNextDailyBonusTime(std::int64_t time) {
  if (_userModel) _userModel->SetNextDailyBonusTime(time);
}
void UserModelManager::SetChips(std::int64_t chips) {
  if (_userModel) _userModel->SetChip(chips);
}
void UserModelManager::SetWin(int win) {
  if (_userModel) _userModel->SetWin(win);
}
void UserModelManager::SetLost(int lost) {
  if (_userModel) _userModel->SetLost(lost);
}
void UserModelManager::SetTotalPlayed(int totalPlayed) {
  if (_userModel) _userModel->SetTotalGame(totalPlayed);
}
void UserModelManager::SetLastChance(bool lastChance) {
  if (_userModel) _userModel->SetLastChance(lastChance);
}
int UserModelManager::TotalPlayed() { return _userModel ? _userModel->GamesPlayed() : 0; }

void UserModelManager::SetCurrentStatus(PlayerStatus status) {
  _playerStatus = status;
  PistiLogger::Log("SetCurrentStatus : " + std::string(PlayerStatusName(status)));
}

// Reads the preference directly, so it answers without a record, using the same keys as UserModel.
std::string UserModelManager::GetEmail() { return PlayerPrefs::GetString("email", ""); }
std::string UserModelManager::GetFullName() { return PlayerPrefs::GetString("name", ""); }
std::vector<int> UserModelManager::GetCarkifelekPrizes() {
  return _userModel ? _userModel->GetCarkifelekPrizeMults() : std::vector<int>();
}

bool UserModelManager::IsRemoveAd() { return _userModel && _userModel->IsRemoveAd(); }
// The switch is independent of the record, so this can be true before login.
bool UserModelManager::IsRemoveAdForApple() { return _isWhat || IsRemoveAd(); }
void UserModelManager::SetRemoveAd(bool canRemove) {
  if (_userModel) _userModel->SetRemoveAd(canRemove);
}
bool UserModelManager::HasChatBan() { return _userModel && _userModel->HasChatBan(); }
bool UserModelManager::IsGetFBPrizeBefore() { return _userModel && _userModel->IsGetFBPrizeBefore(); }
bool UserModelManager::IsBuyer() { return _userModel && _userModel->IsBuyer(); }
bool UserModelManager::IsAdmin() { return _userModel && _userModel->IsAdmin(); }
bool UserModelManager::IsActiveLastChance() { return _userModel && _userModel->LastChance(); }
void UserModelManager::SetMatchId(std::string matchId) {
  if (_userModel) _userModel->SetCurrentMatchId(std::move(matchId));
}
std::string UserModelManager::GetMatchId() { return _userModel ? _userModel->CurrentMatchId() : std::string(); }
void UserModelManager::SetMatchBet(std::int64_t bet) {
  if (_userModel) _userModel->SetCurrentMatchBet(bet);
}
std::int64_t UserModelManager::GetMatchBet() { return _userModel ? _userModel->CurrentMatchBet() : 0; }
void UserModelManager::SetIsFeedbackBan(bool ban) {
  if (_userModel) _userModel->SetIsFeedbackBan(ban);
}
bool UserModelManager::IsFeedbackBan() { return _userModel && _userModel->IsFeedbackBan(); }
std::int64_t UserModelManager::CreateTime() { return _userModel ? _userModel->CreateTime() : 0; }
std::int64_t UserModelManager::LastBuyTime() { return _userModel ? _userModel->LastBuyTime() : 0; }
int UserModelManager::CampaignStage() { return _userModel ? _userModel->CampaignStage() : 0; }

// The local preferences are not touched, so GetEmail and GetFullName still return stored values
// afterwards.
void UserModelManager::Reset() {
  _userModel.reset();
  _myPpUrl.clear();
  _opponentPpUrl.clear();
  _canWriteLog = false;
  _isWhat = _canShowOpenAd = _canShowFiveStar = _isCampaignOpen = _isViewerOpen = false;
  _lostRatio = 0;
  _playerStatus = PlayerStatus::Offline;
}
