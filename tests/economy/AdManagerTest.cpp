// The ad manager over the local ad network, on the virtual clock: the ad button's daily limit
// (with its day stamp), the four rewarded purposes, a video closed early, the interstitial and
// its rewarded replacement, and ad removal.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "core/events/AdInfoEvent.h"
#include "core/events/AdRequestEvent.h"
#include "core/events/ServerInfoEvent.h"
#include "core/events/WinGameSoundEvent.h"
#include "economy/AdManager.h"
#include "platform/services/LocalAds.h"
#include "screens/Fakes.h"
#include "screens/ScreensFixture.h"

namespace screens_test {
namespace {

// 2026-12-25 03:00 UTC: before 08:00, where the day stamp's epoch lies.
constexpr std::int64_t kEarlyMorning = 1'766'631'600;
constexpr std::int64_t kDay = 24 * 3600;

class AdManagerTest : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    // The day of the limit is the local day: the test's days are UTC days.
    if (const char* tz = std::getenv("TZ")) _tz = tz;
    setenv("TZ", "UTC", 1);
    tzset();
    SignIn(5000, 10);
    button = ButtonOn("AdButton", Scene::CreateCanvas("Menu"));
    button->gameObject()->SetActive(false);
    removeAd = Object("RemoveAdButton");
    am = Object("AdManager")->AddComponent<AdManager>();
    am->ads = &ads;
    am->adButton = button;
    am->removeAdButton = removeAd;
    am->addChip = [this](const std::string& chip) { credits.push_back(chip); };
    am->now = [this] { return now; };
    Frames(1);
  }
  void TearDown() override {
    ScreensFixture::TearDown();
    if (_tz) setenv("TZ", _tz->c_str(), 1);
    else unsetenv("TZ");
    tzset();
  }

  void Run(double seconds) { MainLoop::Instance().RunFor(seconds); }
  bool ButtonShown() const { return button->gameObject()->activeSelf(); }
  // One video of the ad button, watched to the end (5 s), and the next one loaded (1 s).
  void WatchFromTheButton() {
    ASSERT_TRUE(Scene::Tap(button->gameObject()));
    Run(6.5);
  }
  // A new connection: the remote settings set the limit again; the first video loads 2 s after
  // the first one, and takes 1 s.
  void Reconnect(int limit = 3) {
    am->SetAdCountLimit(limit);
    Run(3.5);
  }

  LocalAds ads{LocalAds::Timing{1.0, 3.0, 5.0}};
  Button* button = nullptr;
  GameObject* removeAd = nullptr;
  AdManager* am = nullptr;
  std::vector<std::string> credits;
  std::int64_t now = kEarlyMorning;

 private:
  std::optional<std::string> _tz;
};

TEST_F(AdManagerTest, TheButtonPaysThePrizeUpToTheDailyLimitAndComesBackOnALaterDay) {
  am->SetAdPrize(150);
  Reconnect();
  ASSERT_TRUE(ButtonShown());
  for (int watch = 1; watch <= 3; ++watch) {
    SCOPED_TRACE(watch);
    WatchFromTheButton();
    EXPECT_EQ(credits.size(), static_cast<std::size_t>(watch));
    EXPECT_EQ(PlayerPrefs::GetInt(AdManager::AD_COUNT_KEY), watch);
    // Below the limit it is back once the next video has loaded.
    EXPECT_EQ(ButtonShown(), watch < 3);
  }
  EXPECT_EQ(credits, (std::vector<std::string>{"150", "150", "150"}));
  // The stamp counts from 1970-01-01 08:00 UTC.
  EXPECT_EQ(PlayerPrefs::GetString(AdManager::AD_TIME_KEY), std::to_string(kEarlyMorning - 8 * 3600));
  // The same day (the limit was reached before 08:00 UTC): the next connection keeps it hidden.
  now += 3600;
  Reconnect();
  EXPECT_FALSE(ButtonShown());
  EXPECT_FALSE(Scene::Tap(button->gameObject()));
  // The next day the count starts again.
  now += kDay;
  Reconnect();
  EXPECT_TRUE(ButtonShown());
  EXPECT_EQ(am->AdUserCount(), 0);
  EXPECT_EQ(PlayerPrefs::GetInt(AdManager::AD_COUNT_KEY), 0);
}

TEST_F(AdManagerTest, AStampInstalledCopiesWroteIsReadOnTheSameEpoch) {
  struct Case {
    const char* name;
    std::string stamp;
    std::int64_t now;
    bool shown;
  };
  const Case cases[] = {
      {"reached at 03:00 UTC, an hour later", std::to_string(kEarlyMorning - 8 * 3600), kEarlyMorning + 3600, false},
      {"reached at 23:00 UTC, an hour later", std::to_string(kEarlyMorning + 20 * 3600 - 8 * 3600),
       kEarlyMorning + 21 * 3600, true},
      {"reached yesterday", std::to_string(kEarlyMorning - kDay - 8 * 3600), kEarlyMorning, true},
      {"no stamp", "", kEarlyMorning, true},
      {"unreadable stamp", "abc", kEarlyMorning, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::SetInt(AdManager::AD_COUNT_KEY, 3);
    if (c.stamp.empty()) PlayerPrefs::DeleteKey(AdManager::AD_TIME_KEY);
    else PlayerPrefs::SetString(AdManager::AD_TIME_KEY, c.stamp);
    auto* manager = Object(std::string("Ads ") + c.name)->AddComponent<AdManager>();
    manager->ads = &ads;
    manager->adButton = button;
    manager->now = [&c] { return c.now; };
    Frames(1);
    button->gameObject()->SetActive(false);
    manager->SetAdCountLimit(3);
    Run(3.5);
    EXPECT_EQ(ButtonShown(), c.shown);
    EXPECT_EQ(manager->AdUserCount(), c.shown ? 0 : 3);
    Destroy(manager->gameObject());
    Frames(1);
  }
}

TEST_F(AdManagerTest, UnderAdRequestOnlyThePopupsConfirmationStartsTheVideo) {
  am->SetShowAdInfo(true);
  Reconnect();
  Recorder<AdRequestEvent> asked;
  ASSERT_TRUE(Scene::Tap(button->gameObject()));
  ASSERT_EQ(asked.count, 1);
  EXPECT_EQ(asked.last->Info(), "Reklam izleyerek çip kazanmak ister misiniz?");
  EXPECT_FALSE(ads.IsShowing());
  am->ShowVideo();  // the AD_REQUEST popup's confirm button
  EXPECT_EQ(ads.ShowingKind(), LocalAds::Showing::Rewarded);
  Run(6);
  EXPECT_EQ(credits.size(), 1u);
}

TEST_F(AdManagerTest, AVideoClosedEarlyPaysNothingAndSaysSo) {
  Reconnect();
  Recorder<AdInfoEvent> infos;
  ASSERT_TRUE(Scene::Tap(button->gameObject()));
  Run(2);
  ASSERT_EQ(ads.ShowingKind(), LocalAds::Showing::Rewarded);
  EXPECT_GT(ads.SecondsLeft(), 0);
  ads.CloseShowing();  // the window's close button
  Run(0.1);
  EXPECT_TRUE(credits.empty());
  EXPECT_EQ(am->AdUserCount(), 0);
  ASSERT_EQ(infos.count, 1);
  EXPECT_EQ(infos.last->InfoText(), "Ödülü kazanmak için reklamın tamamını izlemelisiniz.");
  // A new video loads and the button comes back.
  Run(2);
  EXPECT_TRUE(ButtonShown());
}

TEST_F(AdManagerTest, APurposeClosedEarlyIsToldFalseOnceAndTheNextButtonWatchIsTheButtonsPrize) {
  Reconnect();
  std::vector<bool> bonus, lastChance;
  am->ShowVideoForDailyBonus([&](bool watched) { bonus.push_back(watched); });
  Run(1);
  ads.CloseShowing();
  Run(3);
  EXPECT_EQ(bonus, std::vector<bool>{false});
  WatchFromTheButton();
  EXPECT_EQ(bonus, std::vector<bool>{false});
  EXPECT_EQ(credits.size(), 1u);
  Run(2);
  am->ShowVideoForLastChance(200, false, [&](bool watched) { lastChance.push_back(watched); });
  Run(6);
  EXPECT_EQ(lastChance, std::vector<bool>{true});
  EXPECT_EQ(credits.size(), 1u);  // the refund is the end screen's to credit
  Run(2);
  bool viewer = false;
  am->ShowVideoForViewer([&](bool watched) { viewer = watched; });
  Run(6);
  EXPECT_TRUE(viewer);
  EXPECT_EQ(credits.size(), 1u);
}

TEST_F(AdManagerTest, WithoutAVideoTheDailyBonusIsToldAndTheOtherPurposesDoNothing) {
  ads.SetFill(false);
  Reconnect();
  EXPECT_FALSE(am->IsRewardedVideoLoaded());
  EXPECT_FALSE(ButtonShown());
  Recorder<ServerInfoEvent> infos;
  bool called = false;
  am->ShowVideoForDailyBonus([&](bool) { called = true; });
  ASSERT_EQ(infos.count, 1);
  EXPECT_EQ(infos.last->Info(), "Reklam bulunamadığı için sadece normal bonusunuz hesabınıza yatırıldı.");
  am->ShowVideoForLastChance(200, false, [&](bool) { called = true; });
  am->ShowVideoForViewer([&](bool) { called = true; });
  Run(6);
  EXPECT_FALSE(called);
  EXPECT_FALSE(ads.IsShowing());
}

TEST_F(AdManagerTest, TheInterstitialAfterAMatchOrItsRewardedReplacementEndsTheMatchFlowWithoutChips) {
  Reconnect();
  Recorder<Events::WinGameSoundEvent> wins;
  std::vector<bool> closed;
  am->ShowInterstitial(true, [&](bool ok) { closed.push_back(ok); });
  EXPECT_EQ(ads.ShowingKind(), LocalAds::Showing::Interstitial);
  EXPECT_EQ(ads.LastPlacement(), "MyTag");
  Run(4);
  EXPECT_EQ(closed, std::vector<bool>{true});
  EXPECT_EQ(wins.count, 1);

  am->SetReplaceVideoValue(true);
  am->ShowInterstitial(true, [&](bool ok) { closed.push_back(ok); });
  EXPECT_EQ(ads.ShowingKind(), LocalAds::Showing::Rewarded);
  Run(6);
  EXPECT_TRUE(credits.empty());
  EXPECT_EQ(am->AdUserCount(), 0);
  EXPECT_EQ(closed, (std::vector<bool>{true, true}));
  EXPECT_EQ(wins.count, 2);
}

TEST_F(AdManagerTest, RemovedAdsShowNoBannerAndRewardedVideosStayAvailable) {
  Reconnect();
  EXPECT_TRUE(ads.IsBannerShown());
  am->RemoveAds();
  EXPECT_FALSE(ads.IsBannerShown());
  EXPECT_FALSE(removeAd->activeSelf());
  WatchFromTheButton();
  EXPECT_EQ(credits.size(), 1u);

  // Removed before the limit is set: no banner at all.
  UserModelManager::SetRemoveAd(true);
  LocalAds other{LocalAds::Timing{1.0, 3.0, 5.0}};
  auto* fresh = Object("Fresh")->AddComponent<AdManager>();
  fresh->ads = &other;
  Frames(1);
  fresh->SetAdCountLimit(3);
  Run(3.5);
  EXPECT_FALSE(other.IsBannerShown());
  EXPECT_TRUE(fresh->IsRewardedVideoLoaded());
  Destroy(fresh->gameObject());  // before the ad network it listens to
  Frames(1);
}

}  // namespace
}  // namespace screens_test
