#pragma once
// The ad mediation service: a banner, interstitials and rewarded videos. Results come back through
// the listener (on the main loop for the local implementation; a real SDK may call from its own
// thread, so listeners hand their work to the main loop).
#include <string>

class IAdListener {
 public:
  virtual ~IAdListener() = default;
  virtual void OnRewardedReady(const std::string& /*networkName*/, double /*ecpm*/) {}
  virtual void OnRewardedFailed(const std::string& /*message*/) {}
  virtual void OnRewardedShown() {}
  virtual void OnRewardedCompleted() {}  // watched to the end: the reward is earned
  virtual void OnRewardedDismissed() {}  // closed, after OnRewardedCompleted when watched
  virtual void OnInterstitialLoaded() {}
  virtual void OnInterstitialFailed(const std::string& /*message*/) {}
  virtual void OnInterstitialDismissed() {}
};

struct AdUnitIds {
  std::string appId, bannerId, interstitialId, rewardedId;
};

class IAds {
 public:
  virtual ~IAds() = default;
  virtual void Initialize(const AdUnitIds& ids) = 0;
  // The listener must outlive its registration; nullptr removes it.
  virtual void SetListener(IAdListener* listener) = 0;

  virtual void LoadBanner(bool autoShow) = 0;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual bool IsBannerShown() const = 0;

  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual void ShowInterstitial(const std::string& placement) = 0;

  virtual void LoadRewarded() = 0;
  virtual bool IsRewardedReady() const = 0;
  virtual void ShowRewarded() = 0;

  // Purchase tracking of the mediation service.
  virtual void TrackPurchase(const std::string& receipt, const std::string& price, const std::string& currency) = 0;
};
