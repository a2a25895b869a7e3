#pragma once
// Ads without an ad network: a load fills after a moment, an ad plays for a few seconds of the
// virtual clock, and the listener hears what a mediation SDK would tell it.
#include <string>
#include <vector>

#include "platform/loop/TaskHost.h"
#include "platform/services/IAds.h"

class LocalAds : public IAds, public TaskHost {
 public:
  struct Timing {
    double loadSeconds = 1.0;
    double interstitialSeconds = 3.0;
    double rewardedSeconds = 5.0;
  };

  LocalAds() = default;
  explicit LocalAds(Timing timing) : _timing(timing) {}

  void Initialize(const AdUnitIds& ids) override { _ids = ids; }
  void SetListener(IAdListener* listener) override { _listener = listener; }

  void LoadBanner(bool autoShow) override;
  void ShowBanner() override {
    _bannerShown = _bannerLoaded;
    _bannerWanted = true;
  }
  void HideBanner() override {
    _bannerShown = false;
    _bannerWanted = false;
  }
  bool IsBannerShown() const override { return _bannerShown; }

  void LoadInterstitial() override;
  bool IsInterstitialReady() const override { return _interstitialReady; }
  void ShowInterstitial(const std::string& placement) override;

  void LoadRewarded() override;
  bool IsRewardedReady() const override { return _rewardedReady; }
  void ShowRewarded() override;

  void TrackPurchase(const std::string& receipt, const std::string& price, const std::string& currency) override {
    _trackedPurchases.push_back(receipt + " " + price + " " + currency);
  }

  // What a test or a headless run can steer: no fill, and a video the player closes early.
  void SetFill(bool fill) { _fill = fill; }
  void CloseNextRewardedEarly() { _closeNextRewardedEarly = true; }
  bool IsShowing() const { return _showing; }
  // What is on screen, for the window's ad view: the kind, how long it has left, and the close
  // button that ends it early (a rewarded video closed early earns nothing).
  enum class Showing { None, Interstitial, Rewarded };
  Showing ShowingKind() const { return _showing ? _showingKind : Showing::None; }
  double SecondsLeft() const;
  double RewardedSeconds() const { return _timing.rewardedSeconds; }
  void CloseShowing();
  const std::string& LastPlacement() const { return _lastPlacement; }
  const std::vector<std::string>& TrackedPurchases() const { return _trackedPurchases; }

 private:
  Task LoadBannerTask(bool autoShow);
  Task LoadInterstitialTask();
  Task ShowInterstitialTask();
  Task LoadRewardedTask();
  Task ShowRewardedTask(bool closeEarly);

  Timing _timing;
  AdUnitIds _ids;
  IAdListener* _listener = nullptr;
  bool _fill = true;
  bool _closeNextRewardedEarly = false;
  bool _bannerLoaded = false, _bannerShown = false, _bannerWanted = false;
  bool _interstitialLoading = false, _interstitialReady = false;
  bool _rewardedLoading = false, _rewardedReady = false;
  bool _showing = false;
  Showing _showingKind = Showing::None;
  double _showEndsAt = 0;
  TaskHandle _showTask;
  std::string _lastPlacement;
  std::vector<std::string> _trackedPurchases;
};
