#pragma once
// The app-open ad: loaded when the service has started (and again whenever the app comes back
// to the foreground), shown at once when it may be: held, within 4 hours of its load, no match
// saved, the remote switch on and ads not removed.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/scene/Behaviour.h"
#include "platform/services/IAppOpenAds.h"

class OpenAddAdManager : public Behaviour {
 public:
  enum class AppState { Background, Foreground };

  static constexpr std::int64_t APPOPEN_TIMEOUT = 4 * 3600;  // seconds

  // The service (null: a local one this manager owns) and the wall clock in unix seconds.
  IAppOpenAds* service = nullptr;
  std::function<std::int64_t()> now;
  // Scene events: the ad opened and closed.
  std::function<void()> OnAdOpeningEvent;
  std::function<void()> OnAdClosedEvent;

  OpenAddAdManager();
  ~OpenAddAdManager() override;

  bool IsAppOpenAdAvailable() const;
  void RequestAndLoadAppOpenAd();
  void ShowAppOpenAd();
  void DestroyAppOpenAd();
  void OnAppStateChanged(AppState state);
  IAppOpenAds::Request CreateAdRequest() const;
  static void PrintStatus(const std::string& message);

  IAppOpenAds& Service();
  bool IsInitialized() const { return _isInitialized; }
  bool HoldsAd() const { return appOpenAd != nullptr; }
  std::int64_t ExpireTime() const { return appOpenExpireTime; }

 protected:
  void Start() override;

 private:
  std::int64_t Now() const;

  bool _isInitialized = false;
  std::shared_ptr<IAppOpenAd> appOpenAd;
  std::int64_t appOpenExpireTime = 0;
  // The app-open ad unit id: a deployment setting; the local service takes any.
  std::string _adUnitId;
  std::unique_ptr<IAppOpenAds> _ownService;
  std::shared_ptr<bool> _alive = std::make_shared<bool>(true);
};
