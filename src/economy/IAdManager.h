#pragma once
// Advertising as the connection, the end screen and the screen flow use it. A null link: no ads.
#include <functional>

class IAdManager {
 public:
  virtual ~IAdManager() = default;
  virtual void RemoveAds() = 0;
  virtual bool IsRewardedVideoLoaded() const = 0;
  // done(success): the interstitial closed (success false when none could be shown).
  virtual void ShowInterstitial(bool won, std::function<void(bool success)> done) = 0;
  virtual void ShowVideoForLastChance(long long chip, bool isWinner, std::function<void(bool watched)> done) = 0;
  virtual void ShowVideoForViewer(std::function<void(bool watched)> done) = 0;
  // A rewarded video for the ad-button prize (the AD_REQUEST popup). The default does nothing, so
  // earlier implementations keep building; the ad manager overrides it.
  virtual void ShowVideo() {}
  // A rewarded video for the daily bonus's share: done(true) when it was watched to the end. The
  // default has no ad to show and does nothing; the ad manager overrides it.
  virtual void ShowVideoForDailyBonus(std::function<void(bool watched)> /*done*/) {}
  // Remote settings.
  virtual void SetAdCountLimit(int limit) = 0;
  virtual void SetReplaceVideoValue(bool value) = 0;
  virtual void SetShowAdInfo(bool value) = 0;
  virtual void SetAdPrize(int prize) = 0;
};
