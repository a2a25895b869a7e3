/*
 * Exercises the local versions of the platform services: ads, keyboard, push, deep links, browser,
 * notifications and crash log. The ad, push and link services answer through the main loop, so
 * their tests call the service, run the loop for some time or frames, and then look at what a
 * listener or handler recorded. The remaining services are checked directly after each call. Ad
 * tests compare time-stamped event texts, which makes both the order and the second of a callback
 * part of the expectation.
 */
#include <algorithm>
#include <gtest/gtest.h>

#include "../../core/CoreFixture.h"
#include "platform/services/InMemoryLocalNotifications.h"
#include "platform/services/LocalAds.h"
#include "platform/services/LocalBrowser.h"
#include "platform/services/LocalCrashReporter.h"
#include "platform/services/LocalDeepLink.h"
#include "platform/services/LocalKeyboard.h"
#include "platform/services/LocalPush.h"

namespace {

// Turns the callbacks into one ordered list of texts, so a test can compare a whole sequence at
// once.
class AdEvents : public IAdListener {
 public:
  void OnRewardedReady(const std::string&, double) override { Add("rewarded ready"); }
  void OnRewardedFailed(const std::string& message) override { Add("rewarded failed: " + message); }
  void OnRewardedShown() override { Add("rewarded shown"); }
  void OnRewardedCompleted() override { Add("rewarded completed"); }
  void OnRewardedDismissed() override { Add("rewarded dismissed"); }
  void OnInterstitialLoaded() override { Add("interstitial loaded"); }
  void OnInterstitialFailed(const std::string& message) override { Add("interstitial failed: " + message); }
  void OnInterstitialDismissed() override { Add("interstitial dismissed"); }
  std::vector<std::string> seen;

 private:
  // The cast drops the fraction, so 0.01 is added first: a callback due at 1 s that runs at 0.995
  // still reads "1s" and not "0s".
  void Add(std::string what) { seen.push_back(std::to_string(static_cast<int>(Time::time() + 0.01)) + "s " + what); }
};

class LocalAdsTest : public CoreFixture {
 protected:
  void SetUp() override {
    CoreFixture::SetUp();
    ads.SetListener(&events);
  }
  // As the tests below show, a load takes 1 s, an interstitial plays for 3 s and a rewarded video
  // for 5 s.
  LocalAds ads{LocalAds::Timing{1.0, 3.0, 5.0}};
  AdEvents events;
};

// The video is shown at about 1.1 s and plays for 5 s, so it completes at about 6.1 s, which reads
// "6s". Completion is reported before dismissal.
TEST_F(LocalAdsTest, ARewardedVideoLoadsPlaysAndRewards) {
  ads.LoadRewarded();
  EXPECT_FALSE(ads.IsRewardedReady());
  MainLoop::Instance().RunFor(1.1);
  EXPECT_TRUE(ads.IsRewardedReady());
  ads.ShowRewarded();
  EXPECT_FALSE(ads.IsRewardedReady());  // one video, one showing
  EXPECT_TRUE(ads.IsShowing());
  MainLoop::Instance().RunFor(5.1);
  EXPECT_FALSE(ads.IsShowing());
  EXPECT_EQ(events.seen, (std::vector<std::string>{"1s rewarded ready", "1s rewarded shown", "6s rewarded completed",
                                                   "6s rewarded dismissed"}));
}

TEST_F(LocalAdsTest, AVideoClosedEarlyIsDismissedWithoutTheReward) {
  ads.LoadRewarded();
  MainLoop::Instance().RunFor(1.1);
  // This has to be set before the showing it applies to.
  ads.CloseNextRewardedEarly();
  ads.ShowRewarded();
  MainLoop::Instance().RunFor(5.1);
  // Shown at about 1.1 s and dismissed in the third second, the video ends well before its full 5
  // s.
  EXPECT_EQ(events.seen.back(), "3s rewarded dismissed");
  for (const std::string& e : events.seen) EXPECT_EQ(e.find("completed"), std::string::npos);
}

TEST_F(LocalAdsTest, TheCloseButtonEndsWhatIsShowingAndAClosedVideoEarnsNothing) {
  ads.LoadRewarded();
  ads.LoadInterstitial();
  MainLoop::Instance().RunFor(1.1);
  ads.ShowRewarded();
  EXPECT_EQ(ads.ShowingKind(), LocalAds::Showing::Rewarded);
  MainLoop::Instance().RunFor(2);
  // Two of the five seconds have played. The tolerance allows for the loop moving in whole frames.
  EXPECT_NEAR(ads.SecondsLeft(), 3.0, 0.1);
  ads.CloseShowing();
  EXPECT_EQ(ads.ShowingKind(), LocalAds::Showing::None);
  EXPECT_EQ(events.seen.back(), "3s rewarded dismissed");
  MainLoop::Instance().RunFor(5);  // the stopped video's own end never comes
  for (const std::string& e : events.seen) EXPECT_EQ(e.find("completed"), std::string::npos) << e;
  // The interstitial was loaded next to the rewarded video and is still ready, so closing one kind
  // does not use up the other.
  ads.ShowInterstitial("MyTag");
  EXPECT_EQ(ads.ShowingKind(), LocalAds::Showing::Interstitial);
  ads.CloseShowing();
  EXPECT_EQ(ads.ShowingKind(), LocalAds::Showing::None);
  // Counts the events because a closed interstitial must be reported once, not a second time by
  // its own timer.
  const auto dismissed = std::count_if(events.seen.begin(), events.seen.end(),
                                       [](const std::string& e) { return e.find("interstitial dismissed") != std::string::npos; });
  EXPECT_EQ(dismissed, 1);
}

TEST_F(LocalAdsTest, WithoutFillLoadsFailAndShowingFails) {
  // Without fill both loads still take their normal second and then fail. The show call that
  // follows fails at once, through the same callback as a failed load but with another message.
  ads.SetFill(false);
  ads.LoadRewarded();
  ads.LoadInterstitial();
  MainLoop::Instance().RunFor(1.1);
  ads.ShowRewarded();
  EXPECT_EQ(events.seen, (std::vector<std::string>{"1s rewarded failed: No Fill", "1s interstitial failed: No Fill",
                                                   "1s rewarded failed: Rewarded video not ready"}));
  EXPECT_FALSE(ads.IsRewardedReady());
}

TEST_F(LocalAdsTest, AnInterstitialPlaysWithItsPlacementAndIsDismissed) {
  ads.LoadInterstitial();
  MainLoop::Instance().RunFor(1.1);
  ASSERT_TRUE(ads.IsInterstitialReady());
  ads.ShowInterstitial("MyTag");
  EXPECT_EQ(ads.LastPlacement(), "MyTag");
  // Shown at about 1.1 s plus 3 s of play gives 4.1 s, hence the "4s" below. The finished
  // interstitial is used up and needs a new load.
  MainLoop::Instance().RunFor(3.1);
  EXPECT_EQ(events.seen.back(), "4s interstitial dismissed");
  EXPECT_FALSE(ads.IsInterstitialReady());
}

TEST_F(LocalAdsTest, TheBannerShowsOnceLoadedAndHides) {
  // Loaded this way, the banner appears by itself when the load ends; no separate show call is
  // made.
  ads.LoadBanner(true);
  EXPECT_FALSE(ads.IsBannerShown());
  MainLoop::Instance().RunFor(1.1);
  EXPECT_TRUE(ads.IsBannerShown());
  ads.HideBanner();
  EXPECT_FALSE(ads.IsBannerShown());
}

TEST_F(LocalAdsTest, DestroyingTheServiceStopsItsPendingCallbacks) {
  auto doomed = std::make_unique<LocalAds>();
  doomed->SetListener(&events);
  doomed->LoadRewarded();
  // The load is still pending when the service goes. Its delayed work must be withdrawn with it,
  // or the loop would call into a destroyed object during the two seconds that follow.
  doomed.reset();
  MainLoop::Instance().RunFor(2);
  EXPECT_TRUE(events.seen.empty());
}

TEST(LocalKeyboard, TypingKeepsToTheLimitInCharacters) {
  LocalKeyboard keyboard;
  EXPECT_EQ(keyboard.GetStatus(), IKeyboard::Status::Closed);
  keyboard.Open("", false, 5);
  EXPECT_TRUE(keyboard.IsVisible());
  keyboard.Type("Şeker");  // 5 characters, 6 bytes
  keyboard.Type("x");
  EXPECT_EQ(keyboard.Text(), "Şeker");
  // Four steps remove r, e, k and e. The fifth removes the "Ş" with both its bytes, and the sixth
  // meets empty text and changes nothing.
  keyboard.Backspace();
  keyboard.Backspace();
  keyboard.Backspace();
  keyboard.Backspace();
  EXPECT_EQ(keyboard.Text(), "Ş");
  keyboard.Backspace();
  keyboard.Backspace();
  EXPECT_EQ(keyboard.Text(), "");
  keyboard.Submit();
  EXPECT_TRUE(keyboard.Done());
  keyboard.Cancel();  // too late: already done
  EXPECT_TRUE(keyboard.Done());
}

TEST(LocalKeyboard, ANumberPadTakesOnlyDigits) {
  LocalKeyboard keyboard;
  // The digit filter also covers the opening text: "12a" becomes "12", and the typed text adds 3,
  // 4 and 5. A limit of 0 means no limit here, since five digits get in.
  keyboard.Open("12a", true, 0);
  keyboard.Type("-3.4 5\n");
  EXPECT_EQ(keyboard.Text(), "12345");
  EXPECT_TRUE(keyboard.IsNumberPad());
  // Cancelling still works, so the newline typed above was dropped and did not submit the
  // keyboard.
  keyboard.Cancel();
  EXPECT_TRUE(keyboard.Canceled());
  // The opening text is cut to the limit as well, "yeni" to "yen", and the earlier cancelled state
  // is gone.
  keyboard.Open("yeni", false, 3);  // a new keyboard starts over
  EXPECT_EQ(keyboard.Text(), "yen");
  EXPECT_TRUE(keyboard.IsVisible());
}

class LocalPushTest : public CoreFixture {};

TEST_F(LocalPushTest, ANotificationOpenedBeforeTheHandlerIsDeliveredOnceItIsSet) {
  LocalPush push;
  push.Initialize("app-id");
  EXPECT_TRUE(push.SubscriptionId().starts_with("local-"));
  EXPECT_EQ(LocalPush().SubscriptionId(), "");  // none before it starts
  PushNotification opened;
  opened.additionalData = {{"prize", "5000"}};
  // No handler exists yet, so the service has to hold the notification. Setting the handler queues
  // the delivery, the next frame makes it, and the frame after that must not repeat it.
  push.InjectOpenedNotification(opened);
  std::vector<std::string> prizes;
  push.SetNotificationOpenedHandler([&](const PushNotification& n) { prizes.push_back(n.additionalData["prize"]); });
  EXPECT_TRUE(prizes.empty());  // on the main loop, not inside the call
  MainLoop::Instance().RunFrame();
  EXPECT_EQ(prizes, std::vector<std::string>{"5000"});
  MainLoop::Instance().RunFrame();
  EXPECT_EQ(prizes.size(), 1u);
  push.SetExternalUserId("u1");
  EXPECT_EQ(push.ExternalUserId(), "u1");
}

TEST_F(LocalPushTest, TheSubscriptionIdIsStableAcrossRuns) {
  // Two separate objects play two runs: the id must not come from anything that differs between
  // instances, such as a counter or a random number.
  LocalPush first, second;
  first.Initialize("a");
  second.Initialize("a");
  EXPECT_EQ(first.SubscriptionId(), second.SubscriptionId());
}

class LocalDeepLinkTest : public CoreFixture {};

TEST_F(LocalDeepLinkTest, TheStartLinkIsKeptAndLaterLinksReachTheHandler) {
  // The link given at the start is read through AbsoluteUrl and is not replayed to the handler,
  // which sees only the one activated later.
  LocalDeepLink links("https://zarvento.example/site/friend.html?u-1");
  EXPECT_EQ(links.AbsoluteUrl(), "https://zarvento.example/site/friend.html?u-1");
  std::vector<std::string> seen;
  links.SetActivatedHandler([&](const std::string& url) { seen.push_back(url); });
  links.Activate("https://zarvento.example/site/friend.html?u-2");
  MainLoop::Instance().RunFrame();
  EXPECT_EQ(seen, std::vector<std::string>{"https://zarvento.example/site/friend.html?u-2"});
}

TEST(LocalBrowser, OnlyWebAddressesAreOpened) {
  // Headless mode is static state of Application, so it is switched back at the end for the tests
  // that follow.
  Application::SetHeadless(true);
  LocalBrowser browser;
  EXPECT_TRUE(browser.OpenURL("https://zarvento.example/site/privacy-policy.html"));
  // The scheme is matched without regard to case. A web scheme alone is not enough, though: the
  // address with a newline in it is refused below.
  EXPECT_TRUE(browser.OpenURL("HTTP://x.example/"));
  EXPECT_FALSE(browser.OpenURL("file:///etc/passwd"));
  EXPECT_FALSE(browser.OpenURL("javascript:alert(1)"));
  EXPECT_FALSE(browser.OpenURL("--help"));
  EXPECT_FALSE(browser.OpenURL("https://x.example/\nrm"));
  // Only the two accepted addresses are recorded; refused ones leave no trace.
  EXPECT_EQ(browser.Opened().size(), 2u);
  Application::SetHeadless(false);
}

TEST(InMemoryLocalNotifications, ScheduleAndCancel) {
  InMemoryLocalNotifications notifications;
  notifications.RegisterChannel("channel_id", "Bonus", "");
  // Both requests carry 0 in front and still get different ids. The returned id is the handle for
  // cancelling, so it must stay with its own notification when another is removed.
  int first = notifications.Schedule({0, "channel_id", "🤑 Bedava Çip 🤑", "text", 1700000000});
  int second = notifications.Schedule({0, "channel_id", "b", "text", 1700003600});
  EXPECT_NE(first, second);
  EXPECT_TRUE(notifications.HasChannel("channel_id"));
  notifications.Cancel(first);
  ASSERT_EQ(notifications.Scheduled().size(), 1u);
  EXPECT_EQ(notifications.Scheduled()[0].id, second);
  notifications.CancelAll();
  EXPECT_TRUE(notifications.Scheduled().empty());
}

TEST(LocalCrashReporter, KeepsTheNewestLinesFromAnyThread) {
  LocalCrashReporter reporter;
  std::vector<std::thread> threads;
  // Four threads log 400 lines each, 1600 in all, which is enough to reach the cap. The reporter
  // must end at exactly kMaxLines even while the threads add and drop lines at the same time.
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&reporter] {
      for (int i = 0; i < 400; ++i) reporter.Log("line");
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(reporter.Lines().size(), LocalCrashReporter::kMaxLines);
}

}  // namespace
