// The app-open ad over the local service: shown at once on load when it may be, held but not
// shown while a match is saved or the remote switch is off, and never after its 4 hours.
#include <gtest/gtest.h>

#include "economy/OpenAddAdManager.h"
#include "net/NetworkManager.h"
#include "platform/services/LocalAppOpenAds.h"
#include "screens/ScreensFixture.h"

namespace screens_test {
namespace {

// Two clocks run here: Run advances the main loop and with it the ad service, while the manager
// reads `now`, which moves only when a test adds to it. Expiry can therefore be tested to the
// second without running hours of frames.
class OpenAddAdManagerTest : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    // The switch is static state that outlives a test, so it is set here rather than left as an
    // earlier test had it.
    UserModelManager::SetCanShowOpenAd(true);
    manager = Object("OpenAddAdManager")->AddComponent<OpenAddAdManager>();
    manager->service = &ads;
    manager->now = [this] { return now; };
    manager->OnAdOpeningEvent = [this] { ++opened; };
    manager->OnAdClosedEvent = [this] { ++closed; };
  }
  void TearDown() override {
    // The manager holds a pointer to `ads` and callbacks into this fixture, so it goes before the
    // base fixture is taken down.
    Destroy(manager->gameObject());
    Frames(1);
    ScreensFixture::TearDown();
  }
  void Run(double seconds) { MainLoop::Instance().RunFor(seconds); }

  LocalAppOpenAds ads{LocalAppOpenAds::Timing{0.5, 1.0, 3.0}};
  OpenAddAdManager* manager = nullptr;
  std::int64_t now = 1'766'631'600;
  int opened = 0, closed = 0;
};

TEST_F(OpenAddAdManagerTest, ALoadedAdShowsAtOnceWhenItMay) {
  Run(2);
  EXPECT_TRUE(manager->IsInitialized());
  EXPECT_EQ(ads.LoadCount(), 1);
  EXPECT_EQ(ads.LastRequest().keywords, std::vector<std::string>{""});
  EXPECT_TRUE(ads.LastRequest().portrait);
  EXPECT_TRUE(ads.IsShowing());
  EXPECT_EQ(opened, 1);
  // `now` has not moved since the load, so this is 1,766,631,600 + 14,400 = 1,766,646,000.
  EXPECT_EQ(manager->ExpireTime(), now + 4 * 3600);
  Run(3.5);
  EXPECT_FALSE(ads.IsShowing());
  EXPECT_EQ(closed, 1);
  EXPECT_FALSE(manager->IsAppOpenAdAvailable());  // shown once
  for (const char* line : {"Requesting App Open ad.", "App Open ad loaded. Please background the app and return.",
                           "App open ad opened.", "App open ad recorded an impression.", "App open ad closed."})
    EXPECT_TRUE(Logged(line)) << line;
}

TEST_F(OpenAddAdManagerTest, AnAdLoadedDuringAMatchIsHeldAndExpiresAfterFourHours) {
  PlayerPrefs::SetString(NetworkManager::MATCH_ID, "m1");
  Run(2);
  EXPECT_TRUE(manager->HoldsAd());
  EXPECT_FALSE(ads.IsShowing());
  EXPECT_TRUE(manager->IsAppOpenAdAvailable());
  PlayerPrefs::DeleteKey(NetworkManager::MATCH_ID);
  // At 14,399 seconds the ad is still good; one more second reaches 14,400 exactly, which already
  // counts as expired.
  now += 4 * 3600 - 1;
  EXPECT_TRUE(manager->IsAppOpenAdAvailable());
  now += 1;
  EXPECT_FALSE(manager->IsAppOpenAdAvailable());
  // The match key is gone and the switch is on, so only the ad's age can stop this show.
  manager->ShowAppOpenAd();
  EXPECT_FALSE(ads.IsShowing());
  EXPECT_EQ(opened, 0);
}

TEST_F(OpenAddAdManagerTest, TheRemoteSwitchKeepsItOffScreenUntilTheNextForegroundLoad) {
  UserModelManager::SetCanShowOpenAd(false);
  Run(2);
  EXPECT_TRUE(manager->HoldsAd());
  EXPECT_FALSE(ads.IsShowing());
  UserModelManager::SetCanShowOpenAd(true);
  // Back in the foreground the ad loads again, and shows.
  manager->OnAppStateChanged(OpenAddAdManager::AppState::Foreground);
  Run(2);
  // The second load happens although an ad was already held.
  EXPECT_EQ(ads.LoadCount(), 2);
  EXPECT_TRUE(ads.IsShowing());
  EXPECT_TRUE(Logged("App State is Foreground"));
  ads.CloseShowing();
  EXPECT_EQ(closed, 1);
  manager->OnAppStateChanged(OpenAddAdManager::AppState::Background);
  Run(2);
  // Neither closing the ad nor going to the background started a third load.
  EXPECT_EQ(ads.LoadCount(), 2);
  EXPECT_TRUE(Logged("App State is Background"));
}

TEST_F(OpenAddAdManagerTest, ALoadWithoutFillIsLogged) {
  ads.SetFill(false);
  Run(2);
  EXPECT_FALSE(manager->HoldsAd());
  EXPECT_TRUE(Logged("App open ad failed to load with error: No Fill"));
}

}  // namespace
}  // namespace screens_test
