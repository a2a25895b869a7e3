/*
 * Loads an app-open ad and tries to show it as soon as it arrives. Start initializes the service
 * and requests the first ad; each later return to the foreground drops the held ad and requests
 * another. Service callbacks only queue work on the main thread dispatcher, and the manager's
 * state changes inside those queued tasks.
 */
#include "economy/OpenAddAdManager.h"

#include <ctime>

#include "core/UserModelManager.h"
#include "core/persistentlog/PistiLogger.h"
#include "net/NetworkManager.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/LocalAppOpenAds.h"

OpenAddAdManager::OpenAddAdManager() = default;

OpenAddAdManager::~OpenAddAdManager() { DestroyAppOpenAd(); }

// A service set from outside takes precedence; otherwise a local one is created on first use and
// kept for later calls.
IAppOpenAds& OpenAddAdManager::Service() {
  if (service) return *service;
  if (!_ownService) _ownService = std::make_unique<LocalAppOpenAds>();
  return *_ownService;
}

std::int64_t OpenAddAdManager::Now() const {
  return now ? now() : static_cast<std::int64_t>(std::time(nullptr));
}

void OpenAddAdManager::PrintStatus(const std::string& message) { PistiLogger::Log(message); }

void OpenAddAdManager::Start() {
  // The manager holds the only lasting strong reference to _alive, so this weak one expires with
  // it. The test sits inside the queued task because the manager may be gone by the time the task
  // runs.
  std::weak_ptr<bool> alive = _alive;
  Service().Initialize([this, alive] {
    MainThreadDispatcher::Enqueue([this, alive] {
      if (!alive.lock()) return;
      // Set before the first request; until then OnAppStateChanged requests nothing, as this task
      // will do so itself.
      _isInitialized = true;
      RequestAndLoadAppOpenAd();
    });
  });
}

IAppOpenAds::Request OpenAddAdManager::CreateAdRequest() const { return {_adUnitId, true, {""}}; }

void OpenAddAdManager::RequestAndLoadAppOpenAd() {
  PrintStatus("Requesting App Open ad.");
  // The old ad goes before the new request, so a failed load leaves no ad held.
  DestroyAppOpenAd();
  std::weak_ptr<bool> alive = _alive;
  Service().Load(CreateAdRequest(), [this, alive](std::shared_ptr<IAppOpenAd> ad, std::optional<std::string> error) {
    MainThreadDispatcher::Enqueue([this, alive, ad = std::move(ad), error = std::move(error)] {
      if (!alive.lock()) return;
      if (error) {
        PrintStatus("App open ad failed to load with error: " + *error);
        return;
      }
      if (!ad) {
        PrintStatus("App open ad failed to load.");
        return;
      }
      PrintStatus("App Open ad loaded. Please background the app and return.");
      appOpenAd = ad;
      // An ad loaded at 1000000 expires at 1014400; the comparison is strict, so at that very
      // second it no longer counts as available.
      appOpenExpireTime = Now() + APPOPEN_TIMEOUT;
      IAppOpenAd::Events events;
      events.opened = [this] {
        PrintStatus("App open ad opened.");
        if (OnAdOpeningEvent) OnAdOpeningEvent();
      };
      events.closed = [this] {
        PrintStatus("App open ad closed.");
        if (OnAdClosedEvent) OnAdClosedEvent();
      };
      events.impression = [] { PrintStatus("App open ad recorded an impression."); };
      events.click = [] { PrintStatus("App open ad recorded a click."); };
      events.failedToShow = [](const std::string& message) {
        PrintStatus("App open ad failed to show with error: " + message);
      };
      events.paid = [](const std::string& currency, long long value) {
        PrintStatus("App open ad received a paid event. (currency: " + currency + ", value: " + std::to_string(value));
      };
      // The handlers are attached before the ad is shown, so that its opening is reported.
      ad->SetEvents(std::move(events));
      ShowAppOpenAd();
    });
  });
}

bool OpenAddAdManager::IsAppOpenAdAvailable() const {
  return appOpenAd && appOpenAd->CanShowAd() && Now() < appOpenExpireTime;
}

void OpenAddAdManager::ShowAppOpenAd() {
  // When this or a later condition fails, the ad stays held and is not shown; the next request
  // replaces it.
  if (!IsAppOpenAdAvailable()) return;
  // Never over a match: a saved match id means one is in progress.
  if (PlayerPrefs::HasKey(NetworkManager::MATCH_ID)) return;
  if (!UserModelManager::CanShowOpenAd() || UserModelManager::IsRemoveAd()) return;
  appOpenAd->Show();
}

void OpenAddAdManager::DestroyAppOpenAd() {
  if (!appOpenAd) return;
  // Destroyed explicitly, because other holders of the shared pointer could keep the object alive
  // after the reset.
  appOpenAd->Destroy();
  appOpenAd.reset();
}

void OpenAddAdManager::OnAppStateChanged(AppState state) {
  PrintStatus(state == AppState::Foreground ? "App State is Foreground" : "App State is Background");
  std::weak_ptr<bool> alive = _alive;
  MainThreadDispatcher::Enqueue([this, alive, state] {
    if (alive.lock() && state == AppState::Foreground && _isInitialized) RequestAndLoadAppOpenAd();
  });
}
