/*
 * Plays the part of an ad network with timed tasks. A load waits, then either marks its ad ready
 * or reports "No Fill"; showing uses up the ready ad and starts a second task that ends with the
 * dismissal. Interstitials and rewarded videos share one showing state, so one of them on screen
 * blocks the other. A banner has no listener events, only its flags.
 */
#include "platform/services/LocalAds.h"

#include <algorithm>

#include "platform/loop/Time.h"

namespace {
constexpr const char* kNetworkName = "LocalAds";
constexpr double kEcpm = 1.0;
}  // namespace

void LocalAds::LoadBanner(bool autoShow) {
  if (_bannerLoaded) {
    if (autoShow) ShowBanner();
    return;
  }
  StartTask(LoadBannerTask(autoShow));
}

Task LocalAds::LoadBannerTask(bool autoShow) {
  co_await Task::Wait(_timing.loadSeconds);
  if (!_fill) co_return;
  _bannerLoaded = true;
  // ShowBanner called during the load leaves _bannerWanted set, so the banner appears now even
  // without autoShow.
  if (autoShow || _bannerWanted) _bannerShown = true;
}

void LocalAds::LoadInterstitial() {
  // One ad is held at a time: a repeated request while loading or ready does nothing and gets no
  // callback.
  if (_interstitialReady || _interstitialLoading) return;
  _interstitialLoading = true;
  StartTask(LoadInterstitialTask());
}

Task LocalAds::LoadInterstitialTask() {
  co_await Task::Wait(_timing.loadSeconds);
  // Cleared before the listener is told, so it can ask for another load from inside its callback.
  _interstitialLoading = false;
  if (!_fill) {
    if (_listener) _listener->OnInterstitialFailed("No Fill");
    co_return;
  }
  _interstitialReady = true;
  if (_listener) _listener->OnInterstitialLoaded();
}

void LocalAds::ShowInterstitial(const std::string& placement) {
  if (!_interstitialReady || _showing) {
    if (_listener) _listener->OnInterstitialFailed("Interstitial not ready");
    return;
  }
  // One load pays for one showing; the next needs a new LoadInterstitial.
  _interstitialReady = false;
  _lastPlacement = placement;
  _showTask = StartTask(ShowInterstitialTask());
}

Task LocalAds::ShowInterstitialTask() {
  _showing = true;
  _showingKind = Showing::Interstitial;
  _showEndsAt = Time::time() + _timing.interstitialSeconds;
  co_await Task::Wait(_timing.interstitialSeconds);
  _showing = false;
  if (_listener) _listener->OnInterstitialDismissed();
}

void LocalAds::LoadRewarded() {
  if (_rewardedReady || _rewardedLoading) return;
  _rewardedLoading = true;
  StartTask(LoadRewardedTask());
}

Task LocalAds::LoadRewardedTask() {
  co_await Task::Wait(_timing.loadSeconds);
  _rewardedLoading = false;
  if (!_fill) {
    if (_listener) _listener->OnRewardedFailed("No Fill");
    co_return;
  }
  _rewardedReady = true;
  if (_listener) _listener->OnRewardedReady(kNetworkName, kEcpm);
}

void LocalAds::ShowRewarded() {
  if (!_rewardedReady || _showing) {
    if (_listener) _listener->OnRewardedFailed("Rewarded video not ready");
    return;
  }
  _rewardedReady = false;
  bool closeEarly = _closeNextRewardedEarly;
  // The request to close early covers a single video, so it is reset once read.
  _closeNextRewardedEarly = false;
  _showTask = StartTask(ShowRewardedTask(closeEarly));
}

Task LocalAds::ShowRewardedTask(bool closeEarly) {
  _showing = true;
  _showingKind = Showing::Rewarded;
  _showEndsAt = Time::time() + _timing.rewardedSeconds;
  if (_listener) _listener->OnRewardedShown();
  // With the default 5 seconds, an early close comes after 2.5 and skips the completion below.
  co_await Task::Wait(closeEarly ? _timing.rewardedSeconds / 2 : _timing.rewardedSeconds);
  _showing = false;
  if (!closeEarly && _listener) _listener->OnRewardedCompleted();
  if (_listener) _listener->OnRewardedDismissed();
}

double LocalAds::SecondsLeft() const { return _showing ? std::max(0.0, _showEndsAt - Time::time()) : 0.0; }

void LocalAds::CloseShowing() {
  if (!_showing) return;
  // Stopped first, or the waiting task would later report the end a second time.
  StopTask(_showTask);
  _showing = false;
  // Closed before its end: a rewarded video is dismissed without its reward.
  if (!_listener) return;
  if (_showingKind == Showing::Rewarded) _listener->OnRewardedDismissed();
  else _listener->OnInterstitialDismissed();
}
