#pragma once
// Advertising through the ad mediation service (IAds): the banner at the foot of the screen,
// the interstitial after a match, and rewarded videos for four purposes: the lobby's ad button
// (a chip prize, a limited number of times a day), the daily bonus's ad share, the last-chance
// offer and the profile viewer. Owns the ad button's visibility and the daily watch limit.
//
// The service's callbacks may come from its own thread: every step that touches a view, the
// bus or a purpose is handed to the main loop. Exactly one purpose is pending at a time; it is
// cleared when its video ends, watched to the end or not.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "economy/IAdManager.h"
#include "platform/scene/Behaviour.h"
#include "platform/services/IAds.h"

class Button;
class GameObject;

class AdManager : public Behaviour, public IAdManager, public IAdListener {
 public:
  Button* adButton = nullptr;           // the lobby's "watch an ad for chips" button
  GameObject* facebookButton = nullptr;  // the lobby's social-network connect button
  GameObject* removeAdButton = nullptr;  // opens the ad-removal purchase
  // NetworkManager.AddChip: the ad-button prize with the reason "Ad Watched".
  std::function<void(const std::string& chip)> addChip;
  IAds* ads = nullptr;  // null: PlatformServices::Ads()
  // Unix seconds (tests set their own); the day of the limit is the local calendar day.
  std::function<std::int64_t()> now;

  static inline const std::string AD_COUNT_KEY = "adcountkey";
  static inline const std::string AD_TIME_KEY = "adtimekey";
  static inline const std::string kPlacement = "MyTag";
  // "adtimekey" holds whole seconds since 1970-01-01 08:00 UTC (what installed copies wrote); it
  // is written and read on that one epoch.
  static constexpr std::int64_t kStampEpoch = 8 * 3600;
  static constexpr double kSetUpDelaySeconds = 2;

  AdManager();
  ~AdManager() override;

  // --- remote settings (after every connection) -----------------------------------------------
  void SetAdCountLimit(int limit) override;  // then PrepareAdButton and InitializeAds
  void SetReplaceVideoValue(bool value) override { _replaceVideoValue = value; }
  void SetShowAdInfo(bool value) override { _showAdInfo = value; }
  void SetAdPrize(int prize) override { _adPrize = prize; }

  // --- showing ------------------------------------------------------------------------------
  void ShowVideo() override;
  void ShowVideoForDailyBonus(std::function<void(bool)> done) override;
  void ShowVideoForLastChance(long long chip, bool isWinner, std::function<void(bool)> done) override;
  void ShowVideoForViewer(std::function<void(bool)> done) override;
  void ShowInterstitial(bool won, std::function<void(bool)> done) override;
  bool IsRewardedVideoLoaded() const override { return _isRewardedLoaded; }
  bool IsLoaded() const { return _isRewardedLoaded; }
  void RemoveAds() override;
  // The ad button's tap: the video, or first the AD_REQUEST question under "ad_request".
  void AdButtonTapped();

  // --- the mediation service's callbacks ----------------------------------------------------
  void OnRewardedReady(const std::string& networkName, double ecpm) override;
  void OnRewardedFailed(const std::string& message) override;
  void OnRewardedShown() override;
  void OnRewardedCompleted() override;
  void OnRewardedDismissed() override;
  void OnInterstitialFailed(const std::string& message) override;
  void OnInterstitialDismissed() override;

  // --- for tests and the window -------------------------------------------------------------
  int AdCountLimit() const { return _adCountLimit; }
  int AdUserCount() const { return _adUserCount; }
  int AdPrize() const { return _adPrize; }
  bool IsWatching() const { return _startWatching; }

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  IAds& Ads();
  void PrepareAdButton();
  void InitializeAds();
  Task RewardedSetUp();
  Task InterstitialLoader();
  void StartInterstitialLoader();
  // The button-state step, on the main loop.
  void AdButtonState(bool show);
  void ApplyButtonState(bool show);
  void ProcessWatchedFlow();
  void ClearPurposes();
  // The rewarded video that replaced an interstitial ended: the match-end flow goes on.
  void FinishReplacement();
  void TellInterstitialClosed();
  void PlayMatchEndSound();
  void OnMainLoop(std::function<void()> work);
  std::int64_t Now() const;

  int _adCountLimit = 3;
  int _adUserCount = 0;
  bool _isWatched = false;
  bool _startWatching = false;
  bool _isWon = false;
  bool _replaceVideoValue = false;
  bool _showAdInfo = false;
  bool _startForReplace = false;
  bool _isRewardedLoaded = false;
  bool _isRewardedWatched = false;
  int _adPrize = 100;
  std::function<void(bool)> _isWatchedForDB;
  std::function<void(bool)> _isWatchedForViewer;
  std::function<void(bool)> _isWatchedForLastChance;
  std::function<void(bool)> _isClosedInterstitial;
  bool _buttonBound = false;
  bool _rewardedSetUpStarted = false;
  TaskHandle _interstitialLoader;
  // Work handed to the main loop holds a weak copy and does nothing once this object is gone.
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
