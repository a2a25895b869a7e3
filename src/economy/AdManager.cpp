/*
 * Runs the banner, interstitial and rewarded ads over one IAds service and keeps the count of
 * prize videos in PlayerPrefs. SetAdCountLimit sets things going: it settles the button, then
 * starts the delayed set-up tasks that register this object as the service's listener. The
 * callbacks set flags and queue the rest on the main loop. A rewarded show for a special purpose
 * stores its callback in one of three slots; a completed video that finds every slot empty counts
 * as an ad-button prize. While _startForReplace is set, the video stands in for an interstitial
 * and its end continues the match-end flow instead.
 */
#include "economy/AdManager.h"

#include <ctime>
#include <utility>

#include "core/UserModelManager.h"
#include "core/events/AdInfoEvent.h"
#include "core/events/AdRequestEvent.h"
#include "core/events/LostGameSoundEvent.h"
#include "core/events/ServerInfoEvent.h"
#include "core/events/WinGameSoundEvent.h"
#include "core/persistentlog/PistiLogger.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/services/PlatformServices.h"

namespace {

const std::string kWatchToTheEnd = "Ödülü kazanmak için reklamın tamamını izlemelisiniz.";
const std::string kNoAdForBonus = "Reklam bulunamadığı için sadece normal bonusunuz hesabınıza yatırıldı.";
const std::string kAdRequest = "Reklam izleyerek çip kazanmak ister misiniz?";

// The mediation service's identifiers are deployment settings; the local ad network takes any.
const AdUnitIds kAdUnitIds{"", "", "", ""};

void Log(const std::string& text) { PistiLogger::Log(text); }

template <class T>
void Post(const T& event) {
  EventBus::Instance().Post(event);
}

// The local calendar date of a unix time.
std::tm LocalDate(std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm local{};
  localtime_r(&t, &local);
  return local;
}

// The day of the year alone would match the same date in another year, so the year is compared
// too.
bool SameLocalDay(std::int64_t a, std::int64_t b) {
  std::tm x = LocalDate(a), y = LocalDate(b);
  return x.tm_year == y.tm_year && x.tm_yday == y.tm_yday;
}

}  // namespace

AdManager::AdManager() = default;

AdManager::~AdManager() {
  // The service was given a raw pointer to this object, so it must let go of it before the object
  // dies.
  if (ads) ads->SetListener(nullptr);
}

IAds& AdManager::Ads() { return ads ? *ads : PlatformServices::Ads(); }

std::int64_t AdManager::Now() const {
  return now ? now() : static_cast<std::int64_t>(std::time(nullptr));
}

void AdManager::OnMainLoop(std::function<void()> work) {
  std::weak_ptr<bool> alive = _alive;
  MainThreadDispatcher::Enqueue([alive, work = std::move(work)] {
    // The queued work captures a raw `this`, so the check has to happen when the work runs, not
    // when it is queued.
    if (alive.lock()) work();
  });
}

void AdManager::Start() {
  if (!ads) ads = &PlatformServices::Ads();
  ads->Initialize(kAdUnitIds);
  // PrepareAdButton compares this count with the limit, so it has to be loaded before the limit
  // arrives. Otherwise it reads 0 and a used-up day looks open.
  _adUserCount = PlayerPrefs::GetInt(AD_COUNT_KEY, 0);
}

void AdManager::OnDestroy() {
  if (ads) ads->SetListener(nullptr);
}

// --- the limit and the button -----------------------------------------------------------------

void AdManager::SetAdCountLimit(int limit) {
  // Stored first because PrepareAdButton reads it. The call comes again with each connection, so
  // InitializeAds guards its one-time steps with flags.
  _adCountLimit = limit;
  PrepareAdButton();
  InitializeAds();
}

void AdManager::PrepareAdButton() {
  bool show = true;
  if (_adUserCount >= _adCountLimit) {
    // The stamp of the day the limit was reached; a later day starts the count again.
    auto stamp = PlayerPrefs::GetString(AD_TIME_KEY, "0");
    std::int64_t seconds = 0;
    try {
      seconds = std::stoll(stamp);
    } catch (const std::exception&) {
      seconds = 0;  // an unreadable stamp is a day long past
    }
    // Adding the epoch back undoes the subtraction in ProcessWatchedFlow: a limit reached at Unix
    // 1700000000 is stored as 1699971200, and 28800 more restores it.
    if (!SameLocalDay(kStampEpoch + seconds, Now())) {
      _adUserCount = 0;
      PlayerPrefs::SetInt(AD_COUNT_KEY, 0);
    } else {
      show = false;
    }
  }
  AdButtonState(show);
}

void AdManager::InitializeAds() {
  if (!_rewardedSetUpStarted) {
    _rewardedSetUpStarted = true;
    StartTask(RewardedSetUp());
  }
  // Without the flag, every reconnection would add a listener and one tap would run AdButtonTapped
  // several times.
  if (adButton && !_buttonBound) {
    _buttonBound = true;
    adButton->onClick.AddListener([this] { AdButtonTapped(); });
  }
  if (UserModelManager::IsWhat() && facebookButton) facebookButton->SetActive(false);
  // Leaves only after the rewarded set-up and the button are done: a player who removed ads still
  // gets those, but no banner or interstitial loader from here.
  if (UserModelManager::IsRemoveAdForApple()) return;
  Ads().LoadBanner(true);
  Ads().ShowBanner();
  StartInterstitialLoader();
}

void AdManager::AdButtonTapped() {
  if (!_showAdInfo) ShowVideo();
  else Post(AdRequestEvent(kAdRequest));
}

void AdManager::AdButtonState(bool show) {
  OnMainLoop([this, show] { ApplyButtonState(show); });
}

void AdManager::ApplyButtonState(bool show) {
  if (UserModelManager::IsWhat()) return;
  if (adButton) adButton->gameObject()->SetActive(show);
  if (!show && _isRewardedLoaded) Ads().LoadRewarded();
}

void AdManager::RemoveAds() {
  if (removeAdButton) removeAdButton->SetActive(false);
  Ads().HideBanner();
}

// --- rewarded videos --------------------------------------------------------------------------

Task AdManager::RewardedSetUp() {
  co_await Task::Wait(kSetUpDelaySeconds);
  Ads().SetListener(this);
  // A video that became ready before the listener was set reported to nobody, so readiness is
  // asked for once by hand.
  if (Ads().IsRewardedReady()) OnRewardedReady("", 0);
  Ads().LoadRewarded();
}

void AdManager::OnRewardedReady(const std::string&, double) {
  OnMainLoop([this] {
    _isRewardedLoaded = true;
    ApplyButtonState(_adUserCount < _adCountLimit);
  });
}

void AdManager::OnRewardedFailed(const std::string& message) {
  _startForReplace = false;
  Log("HandleRewardedAdFailedToLoad");
  AdButtonState(false);
  _isRewardedLoaded = false;
  Ads().LoadRewarded();
  Log("setOnRewardedVideoFail : " + message);
}

// A video is used up once shown, so the show methods treat none as loaded until OnRewardedReady
// reports the next. _startWatching thus covers the gap between ShowVideo's request and this
// callback.
void AdManager::OnRewardedShown() {
  _startWatching = false;
  _isRewardedLoaded = false;
}

// Drops pending callbacks without calling them. The purpose shows run it before storing their own,
// so an older purpose cannot be answered by a newer video.
void AdManager::ClearPurposes() {
  _isWatchedForDB = nullptr;
  _isWatchedForViewer = nullptr;
  _isWatchedForLastChance = nullptr;
}

void AdManager::ShowVideo() {
  if (_startWatching) return;
  if (!_isRewardedLoaded) {
    // A replacement with no rewarded video falls back to a real interstitial. The flag is cleared
    // first, so that the next rewarded video is not taken for a replacement.
    if (_startForReplace) {
      _startForReplace = false;
      if (Ads().IsInterstitialReady()) Ads().ShowInterstitial(kPlacement);
      else TellInterstitialClosed();  // nothing to show: the match-end flow goes on
    }
    Log("Rewarded not loaded and request again");
    AdButtonState(false);
    Ads().LoadRewarded();
    return;
  }
  Log("Rewarded loaded and its showing...");
  _isWatched = false;
  _startWatching = true;
  Ads().ShowRewarded();
}

void AdManager::ShowVideoForDailyBonus(std::function<void(bool)> done) {
  if (!_isRewardedLoaded) {
    // `done` is not called on this path; the player gets the notice instead.
    _isWatchedForDB = nullptr;
    Post(ServerInfoEvent(kNoAdForBonus));
    return;
  }
  ClearPurposes();
  _isWatchedForDB = std::move(done);
  _isWatched = false;
  Ads().ShowRewarded();
}

void AdManager::ShowVideoForLastChance(long long, bool, std::function<void(bool)> done) {
  // Returns without calling `done`, so a caller that needs an answer has to check
  // IsRewardedVideoLoaded() first. The viewer's show does the same.
  if (!_isRewardedLoaded) return;
  ClearPurposes();
  _isWatchedForLastChance = std::move(done);
  _isWatched = false;
  Ads().ShowRewarded();
}

void AdManager::ShowVideoForViewer(std::function<void(bool)> done) {
  if (!_isRewardedLoaded) return;
  ClearPurposes();
  _isWatchedForViewer = std::move(done);
  _isWatched = false;
  Ads().ShowRewarded();
}

void AdManager::OnRewardedCompleted() {
  _startWatching = false;
  // Tells the dismissal that follows that the video was watched to its end, so it does not ask the
  // player to watch it all. This relies on completion being reported before dismissal.
  _isRewardedWatched = true;
  Log("HandleUserEarnedReward");
  if (_startForReplace) {
    _startForReplace = false;
    OnMainLoop([this] { FinishReplacement(); });
    return;
  }
  OnMainLoop([this] {
    _isWatched = true;
    // Each slot is emptied before its callback runs, so a callback that starts another video can
    // store a new purpose without losing it.
    if (auto done = std::exchange(_isWatchedForViewer, nullptr)) done(true);
    else if (auto bonus = std::exchange(_isWatchedForDB, nullptr)) bonus(true);
    else if (auto lastChance = std::exchange(_isWatchedForLastChance, nullptr)) lastChance(true);
    else ProcessWatchedFlow();
  });
}

void AdManager::OnRewardedDismissed() {
  _startWatching = false;
  Ads().LoadRewarded();
  // A replacement closed early still continues the match-end flow, as no prize depends on it.
  // After a completed one the flag is already clear, so the flow is not finished twice.
  if (_startForReplace) {
    _startForReplace = false;
    _isRewardedWatched = false;
    OnMainLoop([this] { FinishReplacement(); });
    return;
  }
  if (_isRewardedWatched) {
    _isRewardedWatched = false;
    return;
  }
  // Closed before its end: the daily bonus and the last chance are told and say it themselves.
  OnMainLoop([this] {
    if (auto bonus = std::exchange(_isWatchedForDB, nullptr)) bonus(false);
    else if (auto lastChance = std::exchange(_isWatchedForLastChance, nullptr)) lastChance(false);
    else Post(AdInfoEvent(kWatchToTheEnd));
    // Drops a viewer purpose, which gets the notice above rather than a call with false.
    ClearPurposes();
  });
}

void AdManager::ProcessWatchedFlow() {
  _isWatched = true;
  if (addChip) addChip(std::to_string(_adPrize));
  ++_adUserCount;
  // Saved at once, so a restart cannot give the video back. With a limit of 3, the third video
  // takes the count from 2 to 3, skips the branch below, stamps the day and hides the button.
  PlayerPrefs::SetInt(AD_COUNT_KEY, _adUserCount);
  if (_adUserCount < _adCountLimit) {
    if (_isRewardedLoaded) {
      ApplyButtonState(true);
    } else {
      // It comes back when the next video is ready.
      if (adButton) adButton->gameObject()->SetActive(false);
      Ads().LoadRewarded();
    }
    return;
  }
  PlayerPrefs::SetString(AD_TIME_KEY, std::to_string(Now() - kStampEpoch));
  if (adButton) adButton->gameObject()->SetActive(false);
}

// --- interstitials --------------------------------------------------------------------------

void AdManager::StartInterstitialLoader() {
  // Failures, dismissals and reconnections all ask for a loader; one at a time is enough.
  if (IsTaskRunning(_interstitialLoader)) return;
  _interstitialLoader = StartTask(InterstitialLoader());
}

Task AdManager::InterstitialLoader() {
  // The wait also paces retries: a failed load comes back here through OnInterstitialFailed, so
  // repeated failures do not spin.
  co_await Task::Wait(kSetUpDelaySeconds);
  if (UserModelManager::IsRemoveAdForApple()) co_await Task::NextFrame();
  Ads().SetListener(this);
  Ads().LoadInterstitial();
}

void AdManager::OnInterstitialFailed(const std::string& message) {
  // The message is copied because the work runs after the callback, when the reference may no
  // longer hold.
  OnMainLoop([this, message] {
    Log("Interstitial error : " + message);
    StartInterstitialLoader();
  });
}

void AdManager::ShowInterstitial(bool won, std::function<void(bool)> done) {
  _isWon = won;
  // Stored before anything is shown, since the ways out below finish through
  // TellInterstitialClosed, which takes it.
  _isClosedInterstitial = std::move(done);
  if (_replaceVideoValue) {
    // A rewarded video takes the interstitial's place; it gives no prize.
    _startForReplace = true;
    ShowVideo();
    return;
  }
  if (Ads().IsInterstitialReady()) {
    Ads().ShowInterstitial(kPlacement);
    return;
  }
  TellInterstitialClosed();
  StartInterstitialLoader();
}

void AdManager::OnInterstitialDismissed() {
  OnMainLoop([this] {
    TellInterstitialClosed();
    StartInterstitialLoader();
  });
}

void AdManager::TellInterstitialClosed() {
  // Taken out before the call so it runs once. The sound follows even when no callback was given.
  if (auto done = std::exchange(_isClosedInterstitial, nullptr)) done(true);
  PlayMatchEndSound();
}

void AdManager::FinishReplacement() { TellInterstitialClosed(); }

void AdManager::PlayMatchEndSound() {
  if (_isWon) Post(Events::WinGameSoundEvent());
  else Post(Events::LostGameSoundEvent());
}
