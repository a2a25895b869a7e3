#pragma once
// Holds the one current player's record, the presence status, the remote switches and the two
// match pictures. Operations marked "any time" work before the first login; the others expect a
// record and do nothing (or return 0/false/empty) without one. Main loop only, except the
// crash-reporter switch, which the log writer reads from any thread.
#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/PlayerStatus.h"
#include "core/UserModel.h"

class UserModelManager {
 public:
  using PlayerStatus = ::PlayerStatus;

  static void SetUserModel(UserModel userModel);
  // The current record, or nullptr before the first login data. Do not keep the pointer.
  static UserModel* GetUserModel();
  static void UpdateUserModelForFacebook(const std::string& username, const std::string& facebookToken,
                                         const std::string& facebookId, const std::string& email,
                                         const std::string& fullName);
  static bool IsLoggedFacebookBefore();

  static std::string PpUrl();      // any time; "" without a record
  static std::string UserName();   // any time; "" without a record
  static std::string UserChips();  // any time; decimal text, "0" without a record
  static std::int64_t Chips();     // any time; 0 without a record
  static std::string UserId();
  // A bot opponent is named after the player's id plus one character. An empty id (no id) is a bot.
  static bool IsBot(std::string_view id);

  static void SetMyPp(std::string url) { _myPpUrl = std::move(url); }
  static const std::string& MyPp() { return _myPpUrl; }
  static void SetOpponentPp(std::string url) { _opponentPpUrl = std::move(url); }
  static const std::string& OpponentPp() { return _opponentPpUrl; }

  static bool CanClaimDailyBonus();          // any time
  static void ClaimDailyBonus();             // any time
  static int DailyBonusChip();               // any time
  static std::int64_t NextDailyBonusTime();  // any time
  static void SetDailyBonusChip(int dbChip);
  static void SetNextDailyBonusTime(std::int64_t time);
  static void SetChips(std::int64_t chips);     // any time
  static void SetWin(int win);                  // any time
  static void SetLost(int lost);                // any time
  static void SetTotalPlayed(int totalPlayed);  // any time
  static void SetLastChance(bool lastChance);   // any time
  static int TotalPlayed();
  static int GetMatchCount() { return TotalPlayed(); }

  // Stores the status and logs "SetCurrentStatus : " + its name.
  static void SetCurrentStatus(PlayerStatus status);
  static PlayerStatus GetPlayerStatus() { return _playerStatus; }

  static std::string GetEmail();     // the local preference "email", "" when absent
  static std::string GetFullName();  // the local preference "name", "" when absent
  static std::vector<int> GetCarkifelekPrizes();

  static void SetCanWriteLog(bool on) { _canWriteLog.store(on); }
  static bool IsCanWriteLog() { return _canWriteLog.load(); }
  static void SetIsWhat(bool on) { _isWhat = on; }
  static bool IsWhat() { return _isWhat; }
  static void SetCanShowOpenAd(bool on) { _canShowOpenAd = on; }
  static bool CanShowOpenAd() { return _canShowOpenAd; }
  static void SetCanShowFiveStar(bool on) { _canShowFiveStar = on; }
  static bool CanShowFiveStar() { return _canShowFiveStar; }
  static void SetViewerOpen(bool on) { _isViewerOpen = on; }
  static bool IsViewerOpen() { return _isViewerOpen; }
  static void SetCampaign(bool on) { _isCampaignOpen = on; }
  static bool IsCampaignOpen() { return _isCampaignOpen; }
  static void SetLostRatio(float ratio) { _lostRatio = ratio; }
  static float LostRatio() { return _lostRatio; }

  static bool IsRemoveAd();          // any time
  static bool IsRemoveAdForApple();  // any time: the "what" switch, or ads removed
  static void SetRemoveAd(bool canRemove);
  static bool HasChatBan();
  static bool IsGetFBPrizeBefore();  // any time
  static bool IsBuyer();
  // The server lets this account send administrators' messages (the settings panel's tool).
  static bool IsAdmin();
  static bool IsActiveLastChance();
  static void SetMatchId(std::string matchId);
  static std::string GetMatchId();
  static void SetMatchBet(std::int64_t bet);
  static std::int64_t GetMatchBet();
  static void SetIsFeedbackBan(bool ban);
  static bool IsFeedbackBan();
  static std::int64_t CreateTime();
  static std::int64_t LastBuyTime();
  static int CampaignStage();

  // Tests: no record, every switch off, status Offline.
  static void Reset();

 private:
  static inline std::optional<UserModel> _userModel;
  static inline std::string _myPpUrl;
  static inline std::string _opponentPpUrl;
  static inline std::atomic<bool> _canWriteLog{false};
  static inline bool _isWhat = false;
  static inline bool _canShowOpenAd = false;
  static inline bool _canShowFiveStar = false;
  static inline bool _isCampaignOpen = false;
  static inline bool _isViewerOpen = false;
  static inline float _lostRatio = 0;
  static inline PlayerStatus _playerStatus = PlayerStatus::Offline;
};
