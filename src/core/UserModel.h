#pragma once
// The signed-in player's record as the game server reports it at login. Built whole from each
// login data answer; never thrown out of: a missing key or a wrong type reads as 0, false or empty.
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json_fwd.hpp>

class UserModel {
 public:
  UserModel() = default;
  // The payload of "get_login_data": {"user_data": {..., "data": [D]}, "user_value": {...}},
  // D = the stored account object with its "value" object V.
  static UserModel FromLoginData(const nlohmann::json& loginData);

  const std::string& GetUserId() const { return _userId; }
  std::int64_t Chip() const { return _chip; }
  int WinCount() const { return _winCount; }
  int LostCount() const { return _lostCount; }
  int Level() const { return _level; }
  int GamesPlayed() const { return _gamesPlayed; }
  const std::string& UserName() const { return _userName; }
  void SetUserName(std::string userName) { _userName = std::move(userName); }
  const std::vector<std::string>& CarkifelekPrizeMults() const { return _carkifelekPrizeMults; }
  // The multipliers as numbers; an entry that is not a decimal number reads as 0.
  std::vector<int> GetCarkifelekPrizeMults() const;

  // E-mail and full name live in the local preferences "email" and "name" ("" when absent).
  std::string Email() const;
  void SetEmail(const std::string& email);
  std::string FullName() const;
  void SetFullName(const std::string& fullName);

  const std::string& ProfileUrl() const { return _profileUrl; }
  const std::string& FacebookToken() const { return _facebookToken; }
  void SetFacebookToken(std::string token) { _facebookToken = std::move(token); }
  const std::string& FacebookId() const { return _facebookId; }
  // Also rebuilds the profile-picture address.
  void SetFacebookId(std::string facebookId);
  bool IsLinkedFB() const { return !_facebookId.empty(); }

  void ClaimDailyBonus() { _isClaimedDailyBonus = true; }
  void SetDailyBonusChip(int dbChip) {
    _dailyBonusChip = dbChip;
    _isClaimedDailyBonus = dbChip == 0;
  }
  bool IsClaimedDailyBonus() const { return _isClaimedDailyBonus; }
  int DailyBonusChip() const { return _dailyBonusChip; }
  void SetChip(std::int64_t chip) { _chip = chip; }
  void SetTotalGame(int gamesPlayed) { _gamesPlayed = gamesPlayed; }
  void SetWin(int winCount) { _winCount = winCount; }
  void SetLost(int lostCount) { _lostCount = lostCount; }
  std::int64_t NextDailyBonusTime() const { return _nextDailyBonusTime; }
  void SetNextDailyBonusTime(std::int64_t time) { _nextDailyBonusTime = time; }

  bool HasChatBan() const { return _hasChatBan; }
  bool IsRemoveAd() const { return _removeAd; }
  void SetRemoveAd(bool removeAd) { _removeAd = removeAd; }
  bool IsGetFBPrizeBefore() const { return _getFacebookPrize; }
  bool IsBuyer() const { return _isBuyer; }
  bool IsAdmin() const { return _isAdmin; }
  bool LastChance() const { return _lastChance; }
  void SetLastChance(bool lastChance) { _lastChance = lastChance; }
  const std::string& CurrentMatchId() const { return _currentMatchId; }
  void SetCurrentMatchId(std::string matchId) { _currentMatchId = std::move(matchId); }
  std::int64_t CurrentMatchBet() const { return _currentMatchBet; }
  void SetCurrentMatchBet(std::int64_t bet) { _currentMatchBet = bet; }
  bool IsFeedbackBan() const { return _isFeedbackBan; }
  void SetIsFeedbackBan(bool ban) { _isFeedbackBan = ban; }
  std::int64_t CreateTime() const { return _createTime; }
  std::int64_t LastBuyTime() const { return _lastBuyTime; }
  int CampaignStage() const { return _campaignStage; }

  // The social network's picture address for a social id ("" for no id).
  static std::string PictureUrlFor(const std::string& facebookId);

 private:
  std::string _userId;
  std::string _userName;
  std::string _fullName;
  std::string _email;
  std::int64_t _createTime = 0;
  std::int64_t _lastBuyTime = 0;
  std::int64_t _chip = 0;
  std::int64_t _nextDailyBonusTime = 0;
  int _winCount = 0;
  int _level = 0;
  int _lostCount = 0;
  int _gamesPlayed = 0;
  int _dailyBonusChip = 0;
  int _campaignStage = 0;
  bool _isClaimedDailyBonus = false;
  std::string _profileUrl;
  std::string _facebookToken;
  std::string _facebookId;
  bool _hasChatBan = false;
  bool _removeAd = false;
  bool _getFacebookPrize = false;
  bool _isBuyer = false;
  bool _isAdmin = false;
  bool _lastChance = false;
  bool _isFeedbackBan = false;
  std::string _currentMatchId;
  std::int64_t _currentMatchBet = 0;
  std::vector<std::string> _carkifelekPrizeMults;
};
