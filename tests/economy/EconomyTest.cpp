// The daily bonus wheel, the prize wheel, the campaign decision and the first run, driven on the
// virtual clock with fake server calls, ads and store.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <optional>

#include "../screens/Fakes.h"
#include "../screens/ScreensFixture.h"
#include "EconomyFakes.h"
#include "core/events/BuyChipsEvent.h"
#include "core/events/FillCarkifelek.h"
#include "core/events/InAppInitializedEvent.h"
#include "core/events/InsufficientChipEvent.h"
#include "core/events/ServerInfoEvent.h"
#include "core/events/ShouldShowCampaignEvent.h"
#include "core/events/SpecialOfferEvent.h"
#include "core/events/UpdateUserModel.h"
#include "economy/CampaignManager.h"
#include "economy/CarkifelekManager.h"
#include "economy/CarkifelekProfileManager.h"
#include "economy/DailyBonusManager.h"
#include "economy/FTManager.h"
#include "platform/services/InMemoryLocalNotifications.h"
#include "platform/services/PlatformServices.h"

using nlohmann::json;
using screens_test::Recorder;

namespace {

// Unix seconds of a UTC date and time.
std::int64_t Utc(int year, int month, int day, int hour, int minute) {
  // A tm counts years from 1900 and months from 0, hence the two subtractions. timegm reads the
  // fields as UTC whatever TZ says, so the fixture can use this for its initial time before SetUp
  // has changed the zone.
  std::tm t{};
  t.tm_year = year - 1900;
  t.tm_mon = month - 1;
  t.tm_mday = day;
  t.tm_hour = hour;
  t.tm_min = minute;
  return static_cast<std::int64_t>(timegm(&t));
}

float Angle(GameObject* o) { return o->transform().localEulerAngles().z; }

// The angle a wheel rests at on slice k, as the transform keeps it (0..360).
float RestAngle(int k) { return std::fmod(2145.0f + 30.0f * static_cast<float>(k), 360.0f); }

std::vector<std::string> TextsOf(const std::vector<Text*>& slices) {
  std::vector<std::string> texts;
  for (Text* t : slices) texts.push_back(t->text);
  return texts;
}

// Builds one manager at a time with the objects it would find in a scene, and wires it to the
// fakes held as members. Every manager built in a test shares those fakes, so leftovers of one
// must be cleared before the next is checked.
class Economy : public screens_test::ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    // Local times read as UTC here; the zone the process had comes back after the test.
    if (const char* tz = std::getenv("TZ")) _tz = tz;
    setenv("TZ", "UTC", 1);
    // The C library rereads TZ here; the local hours checked by the reminder test depend on it.
    tzset();
    auto notifications = std::make_unique<InMemoryLocalNotifications>();
    // The pointer is taken before the move, because PlatformServices owns the object afterwards.
    // It stays valid only while that service is installed.
    _notifications = notifications.get();
    PlatformServices::SetLocalNotifications(std::move(notifications));
  }

  // A zone that was not set before is removed again rather than left as an empty string, and tzset
  // makes the restored state take effect.
  void TearDown() override {
    if (_tz) setenv("TZ", _tz->c_str(), 1);
    else unsetenv("TZ");
    tzset();
    ScreensFixture::TearDown();
  }

  // Gives the wheel twelve slices, one for each amount it shows. The collect-next button hangs
  // under the root and not under the area, so closing the area does not hide its countdown.
  DailyBonusManager* DailyBonus() {
    GameObject* root = Object("DailyBonus");
    auto* d = Object("DailyBonusManager")->AddComponent<DailyBonusManager>();
    d->area = Object("Area", root, false);
    d->innerArea = Object("Inner", d->area);
    for (int k = 0; k < 12; ++k) d->prizeList.push_back(TextOn("Slice" + std::to_string(k), d->innerArea));
    d->prizeArea = Object("PrizeArea", d->area);
    d->prizeAreaText = TextOn("Prize", d->prizeArea);
    d->pin = Object("Pin", d->area);
    d->spin = ButtonOn("Spin", d->area);
    d->claim = ButtonOn("Claim", d->area);
    // Starts off-centre, so that the test without an ad can see the button move to x = 0.
    d->claim->gameObject()->transform().SetLocalPosition({-230, 60, 0});
    d->adClaim = ButtonOn("AdClaim", d->area);
    d->collectText = TextOn("Collect", d->area);
    d->adCollectText = TextOn("AdCollect", d->area);
    d->collectNext = ButtonOn("CollectNext", root);
    d->nextDailyBonusTime = TextOn("Label", d->collectNext->gameObject());
    d->confetti3 = Object("Confetti3", d->area, false);
    d->am = &ads;
    d->nm = &network;
    // All parts are wired before this frame, so whatever the component does on its first frame
    // finds them.
    Frames(1);
    return d;
  }

  // Returns the wheel already opened on the first fee. The tests sign in before calling this,
  // because the prizes and the chips come from the user model.
  CarkifelekManager* Wheel(std::vector<std::int64_t> fees = {100, 1000, 5000}) {
    auto* c = Object("CarkifelekManager")->AddComponent<CarkifelekManager>();
    c->area = Object("Area", nullptr, false);
    c->innerArea = Object("Inner", c->area);
    for (int k = 0; k < 12; ++k) c->prizeList.push_back(TextOn("Slice" + std::to_string(k), c->innerArea));
    c->prizeArea = Object("PrizeArea", c->area);
    c->prizeAreaText = TextOn("Prize", c->prizeArea);
    c->pin = Object("Pin", c->area);
    c->spin = ButtonOn("Spin", c->area);
    c->close = ButtonOn("Close", c->area);
    c->leftButton = ButtonOn("Left", c->area);
    c->rightButton = ButtonOn("Right", c->area);
    c->feeText = TextOn("Fee", c->area);
    c->confetti1 = Object("Confetti1", c->area, false);
    c->confetti3 = Object("Confetti3", c->area, false);
    GameObject* strip = Object("Strip", c->area);
    c->_profileManager = strip->AddComponent<CarkifelekProfileManager>();
    c->_profileManager->chips = TextOn("Chips", strip);
    c->_profileManager->winPrize = TextOn("Win", strip);
    c->_profileManager->lostPrize = TextOn("Lost", strip);
    // Both labels start hidden, so a win label that is still hidden after an empty landing means
    // the spin never left it on.
    c->_profileManager->winPrize->gameObject()->SetActive(false);
    c->_profileManager->lostPrize->gameObject()->SetActive(false);
    c->_fee = std::move(fees);
    c->nm = &network;
    Frames(1);
    c->Show();
    return c;
  }

  CampaignManager* Campaign() {
    auto* c = Object("CampaignManager")->AddComponent<CampaignManager>();
    c->pm = &store;
    c->specialOfferTimeArea = Object("OfferTime", nullptr, false);
    c->specialOfferTime = TextOn("Label", c->specialOfferTimeArea);
    // Reads the fixture's field on each call, so a test moves the campaign's clock by assigning
    // now, even after the manager was built.
    c->unixNow = [this] { return now; };
    Frames(1);
    return c;
  }

  economy_test::FakeEconomyNetwork network;
  economy_test::FakeAds ads;
  economy_test::FakeStore store;
  InMemoryLocalNotifications* _notifications = nullptr;
  // A copy, since the pointer from getenv may not survive setenv. Empty means TZ was not set.
  std::optional<std::string> _tz;
  // Wall clock of the campaigns only. Running the main loop does not advance it.
  std::int64_t now = Utc(2026, 3, 5, 12, 0);
};

// --- the daily bonus ------------------------------------------------------------------------

TEST_F(Economy, DailyBonusWheelHoldsTheDecoysAndStopsOnTheGrantedAmount) {
  SignIn(5000, 3, {{"next_daily", 86400}}, {{"daily_bonus", 300}});
  DailyBonusManager* d = DailyBonus();
  d->SetRatio(1.0f);
  EventBus::Instance().Post(UpdateUserModel());
  EXPECT_TRUE(d->area->activeSelf());
  EXPECT_FALSE(UserModelManager::CanClaimDailyBonus()) << "presenting claims it";
  std::vector<std::string> texts = TextsOf(d->prizeList);
  std::vector<std::string> expected;
  // From 200 to 750 in steps of 50 is twelve amounts, one per slice, and the granted 300 is one of
  // them. The texts are sorted by value before comparing because their order on the wheel is not
  // part of the check.
  for (int n = 200; n <= 750; n += 50) expected.push_back(std::to_string(n));
  std::vector<std::string> sorted = texts;
  std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return std::stoi(a) < std::stoi(b); });
  EXPECT_EQ(sorted, expected);
  const int k = d->PrizeIndex();
  EXPECT_EQ(d->prizeList[k]->text, "300");
  EXPECT_EQ(d->collectText->text, "300");
  // With ratio 1 the ad adds the whole bonus again: 300 + 300 * 1 = 600.
  EXPECT_EQ(d->adCollectText->text, "600");

  d->spin->Click();
  MainLoop::Instance().RunFor(3.5);
  // Slice 0 rests at 2145 - 5 * 360 = 345 degrees, slice 1 at 15, slice 2 at 45. No slice rests
  // near the 0/360 seam, where two almost equal angles would compare as far apart.
  EXPECT_NEAR(Angle(d->innerArea), RestAngle(k), 0.01f) << "the pin points at the granted slice";
  EXPECT_TRUE(d->claim->gameObject()->activeSelf());
  EXPECT_TRUE(d->adClaim->gameObject()->activeSelf());

  // A second bonus in the same run keeps the decoys and their slice; only the big text changes.
  UserModelManager::SetDailyBonusChip(450);
  EventBus::Instance().Post(UpdateUserModel());
  EXPECT_EQ(TextsOf(d->prizeList), texts);
  EXPECT_EQ(d->PrizeIndex(), k);
  EXPECT_EQ(d->prizeAreaText->text, "450");
}

// Only the extra share is credited here, while the message names the total. For a bonus of 475 at
// ratio 0.5 the credit is 237.5 and the message says 475 + 237.5 = 712.5. Whole amounts are
// written without decimals.
TEST_F(Economy, DailyBonusAdSharePaysTheRatioOnceWatchedAndOnlyTheBonusOtherwise) {
  struct Case {
    float ratio;
    int bonus;
    bool watched;
    std::vector<std::string> credits;
    std::string message;
  };
  const Case cases[] = {
      {1.0f, 300, true, {"300"}, "Ekstralı günlük bonusunuz olan 600 çip hesabınıza yatırılmıştır."},
      {0.5f, 475, true, {"237.5"}, "Ekstralı günlük bonusunuz olan 712.5 çip hesabınıza yatırılmıştır."},
      {0.5f, 300, false, {}, "Reklamın tamamını izlemediğiniz için hesabınıza sadece günlük bonusunuz yatırılmıştır."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message);
    Scene::Reset();
    // Without clearing the scene and the event bus, the manager of the previous case could react
    // to this case's events too.
    EventBus::Instance().Clear();
    // Empties the recorded calls in place; the address stays the same, so pointers to the fake
    // remain good.
    network = {};
    SignIn(5000, 3, {{"next_daily", 86400}}, {{"daily_bonus", c.bonus}});
    DailyBonusManager* d = DailyBonus();
    d->SetRatio(c.ratio);
    ads.watched = c.watched;
    Recorder<ServerInfoEvent> info;
    EventBus::Instance().Post(UpdateUserModel());
    // Clicked without spinning first. The fake runs its callback inside the click, so the closed
    // area, the credit and the message can all be checked straight after it.
    d->adClaim->Click();
    EXPECT_FALSE(d->area->activeSelf());
    EXPECT_EQ(network.credits, c.credits);
    ASSERT_EQ(info.count, 1);
    EXPECT_EQ(info.last->Info(), c.message);
  }
}

TEST_F(Economy, DailyBonusWithoutALoadedAdShowsOnlyTheCentredCollectButton) {
  // Set before the bonus is presented and spun, so the manager finds no video at any point of the
  // flow.
  ads.loaded = false;
  SignIn(5000, 3, {{"next_daily", 86400}}, {{"daily_bonus", 300}});
  DailyBonusManager* d = DailyBonus();
  EventBus::Instance().Post(UpdateUserModel());
  d->spin->Click();
  MainLoop::Instance().RunFor(5);
  EXPECT_FALSE(d->adClaim->gameObject()->activeSelf());
  EXPECT_TRUE(d->claim->gameObject()->activeSelf());
  // The button was built at x = -230, leaving room for the ad button beside it; alone, it moves to
  // the middle.
  EXPECT_FLOAT_EQ(d->claim->gameObject()->transform().localPosition().x, 0);
  d->claim->Click();
  EXPECT_FALSE(d->area->activeSelf());
  EXPECT_TRUE(network.credits.empty()) << "the server credited the bonus already";
}

TEST_F(Economy, DailyBonusCountsDownToTheNextAndItsButtonAsksForIt) {
  SignIn(5000, 3, {{"next_daily", 3700}}, {{"daily_bonus", 300}});
  DailyBonusManager* d = DailyBonus();
  EventBus::Instance().Post(UpdateUserModel());
  // 3700 - 100 leaves 3600 seconds, one hour. The extra half second keeps the check off the moment
  // the label changes.
  MainLoop::Instance().RunFor(100.5);
  EXPECT_EQ(d->nextDailyBonusTime->text, "01:00:00");
  EXPECT_FALSE(d->collectNext->Click()) << "not due yet";
  // Now 3700.5 seconds have passed since the bonus, just over the 3700 the server gave, so the
  // label turns into the collect text and the click is accepted.
  MainLoop::Instance().RunFor(3600);
  EXPECT_EQ(d->nextDailyBonusTime->text, "TOPLA");
  EXPECT_TRUE(d->collectNext->Click());
  EXPECT_EQ(network.nextBonusCalls, 1);
}

TEST_F(Economy, DailyBonusReminderIsNeverBeforeTen) {
  struct Case {
    std::int64_t now, seconds, expected;
  };
  // A due time before 10:00 moves to hour 10 of the same day and keeps its minutes: 01:45 plus two
  // hours is 03:45, so 10:45. The third case crosses midnight first, 23:00 plus 1:59 being 00:59
  // on the 6th, so 10:59 on the 6th. Exactly 10:00 is left alone.
  for (const Case& c : {Case{Utc(2026, 3, 5, 1, 45), 2 * 3600, Utc(2026, 3, 5, 10, 45)},
                        Case{Utc(2026, 3, 5, 13, 20), 3600, Utc(2026, 3, 5, 14, 20)},
                        Case{Utc(2026, 3, 5, 23, 0), 3600 + 59 * 60, Utc(2026, 3, 6, 10, 59)},
                        Case{Utc(2026, 3, 5, 9, 0), 3600, Utc(2026, 3, 5, 10, 0)}})
    EXPECT_EQ(DailyBonusManager::ReminderTime(c.now, c.seconds), c.expected) << c.now;

  SignIn(5000, 3, {{"next_daily", 7200}}, {{"daily_bonus", 300}});
  // The returned manager is not needed: the event alone makes it schedule the reminder.
  DailyBonus();
  EventBus::Instance().Post(UpdateUserModel());
  auto scheduled = _notifications->Scheduled();
  ASSERT_EQ(scheduled.size(), 1u);
  EXPECT_EQ(scheduled[0].channelId, "channel_id");
  EXPECT_EQ(scheduled[0].title, "🤑 Bedava Çip 🤑");
  EXPECT_EQ(scheduled[0].text, "💰 Bedava Çiplerini Toplamak İçin Tıkla 💰");
  EXPECT_TRUE(_notifications->HasChannel("channel_id"));
}

// --- the prize wheel ------------------------------------------------------------------------

TEST_F(Economy, PrizeWheelSlicesAndLandingFollowTheServersMultiplier) {
  SignIn(50000, 3, json::object(), {{"prizes", "2-5-10"}});
  CarkifelekManager* c = Wheel();
  c->rightButton->Click();  // stake 1000
  ASSERT_EQ(c->Fee(), 1000);
  std::map<std::string, int> counts;
  for (Text* t : c->prizeList) ++counts[t->text];
  // At stake 1000 the multipliers 2, 5 and 10 become 2000, 5000 and 10000. The largest gets one
  // slice and the other two get two each, which leaves 12 - 5 = 7 empty ones.
  EXPECT_EQ(counts, (std::map<std::string, int>{{"10000", 1}, {"5000", 2}, {"2000", 2}, {"BOŞ", 7}}));
  std::vector<std::string> texts = TextsOf(c->prizeList);
  // The loop overwrites on each match, so both end up as the highest matching index, the one the
  // manager is expected to choose.
  int lastFive = -1, lastEmpty = -1;
  for (int k = 0; k < 12; ++k) {
    if (texts[k] == "5000") lastFive = k;
    if (texts[k] == "BOŞ") lastEmpty = k;
  }
  // GetPrizeIndex also writes the big prize text, so that text has to be checked before the next
  // call changes it.
  EXPECT_EQ(c->GetPrizeIndex(5), lastFive) << "the higher-indexed of the two";
  EXPECT_EQ(c->prizeAreaText->text, "5000");
  EXPECT_EQ(c->GetPrizeIndex(3), lastEmpty) << "a multiplier no slice shows lands on the last empty slice";
  EXPECT_EQ(c->prizeAreaText->text, "BOŞ");

  // A spin: the stake goes to the server, the wheel waits, then lands on the answer.
  c->spin->Click();
  ASSERT_EQ(network.spins, std::vector<std::string>{"1000"});
  EXPECT_FALSE(c->close->interactable);
  // The server has not answered yet, so the wheel has to keep waiting through these two seconds.
  MainLoop::Instance().RunFor(2);
  // The chips are updated before the answer arrives, as 50000 - 1000 + 5000 = 54000, so the strip
  // has the new total to show once the wheel lands.
  UserModelManager::SetChips(50000 - 1000 + 5000);
  // The answer is the multiplier and not the amount won: 5 at stake 1000 means the slice that
  // reads 5000.
  network.pending(5);
  MainLoop::Instance().RunFor(3.2);
  EXPECT_NEAR(Angle(c->innerArea), RestAngle(lastFive), 0.01f);
  EXPECT_TRUE(c->confetti3->activeSelf());
  EXPECT_TRUE(c->close->interactable) << "the reveal gives the buttons back";
  MainLoop::Instance().RunFor(2);
  EXPECT_EQ(c->_profileManager->chips->text, std::to_string(50000 - 1000 + 5000)) << "the strip shows the new total";
}

TEST_F(Economy, PrizeWheelEmptyLandingShowsNoWinAndStakesFollowTheChips) {
  SignIn(1000, 3, json::object(), {{"prizes", "1-2-3"}});
  CarkifelekManager* c = Wheel({100, 1000, 5000});
  EXPECT_TRUE(c->spin->gameObject()->activeSelf());
  // Moves from 100 to 1000, which is exactly the player's chips. The spin button needs more chips
  // than the stake, not just as many.
  c->rightButton->Click();
  EXPECT_EQ(c->Fee(), 1000);
  EXPECT_FALSE(c->spin->gameObject()->activeSelf()) << "a stake equal to the chips hides the spin button";
  // Two more steps to the right go from 1000 to 5000 and then round to 100; one step left from 100
  // goes round the other way to 5000.
  c->rightButton->Click();
  c->rightButton->Click();
  EXPECT_EQ(c->Fee(), 100) << "the stakes wrap";
  c->leftButton->Click();
  EXPECT_EQ(c->Fee(), 5000);
  Recorder<InsufficientChipEvent> insufficient;
  // Called directly because the button is hidden at this stake. With 1000 chips against a stake of
  // 5000 it reports the shortage and never reaches the server call.
  c->PlayWheelAnimation();
  EXPECT_EQ(insufficient.count, 1);
  EXPECT_TRUE(network.spins.empty()) << "nothing is spun";

  // 1500 chips exceed the stake of 1000 selected next, so the spin button works again.
  UserModelManager::SetChips(1500);
  c->leftButton->Click();
  ASSERT_EQ(c->Fee(), 1000);
  c->spin->Click();
  ASSERT_EQ(network.spins.size(), 1u);
  // 1500 less the stake of 1000. The answer of 0 that follows stands for an empty slice.
  UserModelManager::SetChips(500);
  network.pending(0);
  MainLoop::Instance().RunFor(3.5);
  EXPECT_EQ(c->prizeAreaText->text, "BOŞ");
  EXPECT_FALSE(c->confetti3->activeSelf()) << "no confetti for an empty slice";
  EXPECT_FALSE(c->_profileManager->winPrize->gameObject()->activeSelf());
  // 500 chips no longer cover 1000, so the selection falls to 100, the only listed stake they can
  // pay.
  EXPECT_EQ(c->Fee(), 100) << "the stake steps down to what the chips allow";

  // Recording starts just before the close button, so the single event counted comes from closing
  // the wheel. It is the event that makes the campaign manager decide whether to make an offer.
  Recorder<ShouldShowCampaignEvent> campaign;
  c->close->Click();
  EXPECT_FALSE(c->area->activeSelf());
  EXPECT_EQ(campaign.count, 1);
}

// --- campaigns --------------------------------------------------------------------------------

TEST_F(Economy, LossBelowTheRatioOffersTheStagesPackOnceADayWithItsCountdown) {
  UserModelManager::SetLostRatio(0.5f);
  struct Case {
    std::int64_t chipsNow;
    bool offered;
  };
  // The day starts with 100000 chips and the ratio is 0.5, so the line lies at 50000: 60000 is
  // above it and gets no offer, 40000 is below it and does.
  for (const Case& c : {Case{60000, false}, Case{40000, true}}) {
    SCOPED_TRACE(c.chipsNow);
    Scene::Reset();
    EventBus::Instance().Clear();
    // The day stamp and the day's first chips are stored outside the scene, so resetting the scene
    // does not remove them. Left in place, they would decide the next case.
    PlayerPrefs::DeleteKey(CampaignManager::CampaignKey);
    PlayerPrefs::DeleteKey(CampaignManager::InitialChipKey);
    SignIn(100000, 3, json::object(), {{"campaign_stage", 2}});
    CampaignManager* m = Campaign();
    // Records the current 100000 as the day's first chips, so it must come before the chips are
    // lowered. In the other order the loss would be measured from the lower amount.
    EventBus::Instance().Post(FillCarkifelek());
    UserModelManager::SetChips(c.chipsNow);
    EventBus::Instance().Post(UpdateUserModel());
    Recorder<SpecialOfferEvent> offers;
    EventBus::Instance().Post(ShouldShowCampaignEvent());
    MainLoop::Instance().RunFor(1.1);
    EXPECT_EQ(offers.count, c.offered ? 1 : 0);
    EXPECT_EQ(m->IsActive(), c.offered);
    EXPECT_EQ(m->specialOfferTimeArea->activeSelf(), c.offered);
    if (!c.offered) continue;
    EXPECT_EQ(offers.last->SpecialOfferPriceList().at(0).SkuName(), "special_pack_2");
    // The fake store returns the same row for any stage, so the stage is checked through what the
    // manager passed to the store.
    EXPECT_EQ(store.stages.back(), 2);
    // Still the full five minutes after 1.1 seconds of main loop, because the countdown follows
    // now, which has not moved.
    EXPECT_EQ(m->specialOfferTime->text, "05:00");
    // 300 - 61 = 239 seconds, shown as 03:59. The frame after it lets the manager redraw the
    // label.
    now += 61;
    Frames(1);
    EXPECT_EQ(m->specialOfferTime->text, "03:59");

    // The same stage on the same day is not offered again; a new stage is.
    EventBus::Instance().Post(ShouldShowCampaignEvent());
    MainLoop::Instance().RunFor(1.1);
    EXPECT_EQ(offers.count, 1);
    // Signing in again changes only the stage that matters here: the chips stay at 40000, still
    // below half of the day's first 100000.
    SignIn(c.chipsNow, 3, json::object(), {{"campaign_stage", 3}});
    EventBus::Instance().Post(ShouldShowCampaignEvent());
    MainLoop::Instance().RunFor(1.1);
    EXPECT_EQ(offers.count, 2);

    // A purchase ends the countdown at once; time ends it too.
    EventBus::Instance().Post(BuyChipsEvent(false, 0));
    Frames(1);
    EXPECT_TRUE(m->IsActive()) << "a failed purchase leaves it running";
    EventBus::Instance().Post(BuyChipsEvent(true, 100000));
    // Checked without running a frame, so the countdown has to stop while the purchase event is
    // being handled.
    EXPECT_FALSE(m->IsActive());
    EXPECT_FALSE(m->specialOfferTimeArea->activeSelf());
  }
}

TEST_F(Economy, CampaignWaitsForTheStoreAndTheDayStampComparesTheDayOfTheMonth) {
  UserModelManager::SetLostRatio(0.5f);
  SignIn(100000, 3);
  store.initialized = false;
  CampaignManager* m = Campaign();
  EventBus::Instance().Post(FillCarkifelek());
  UserModelManager::SetChips(10000);
  EventBus::Instance().Post(UpdateUserModel());
  Recorder<SpecialOfferEvent> offers;
  EventBus::Instance().Post(ShouldShowCampaignEvent());
  // Longer than the 1.1 seconds that suffice for an offer elsewhere, so a count of 0 means the
  // offer is held back and not merely late.
  MainLoop::Instance().RunFor(2);
  EXPECT_TRUE(m->ShowLater());
  EXPECT_EQ(offers.count, 0);
  store.initialized = true;
  // The held offer goes out on this event alone; the show-campaign event is not posted again.
  EventBus::Instance().Post(InAppInitializedEvent());
  MainLoop::Instance().RunFor(1.1);
  EXPECT_EQ(offers.count, 1);

  // The campaign clock counts from 03:00 UTC; only the day of the month is compared.
  const std::int64_t stamp = Utc(2026, 3, 5, 12, 0) - CampaignManager::kEpochOffset;
  EXPECT_FALSE(m->IsNotToday(stamp));
  now = Utc(2026, 4, 5, 9, 0);
  EXPECT_FALSE(m->IsNotToday(stamp)) << "the 5th of the next month counts as today";
  // The clock stays on the 6th for the rest of the test. The checks on the first chips below rely
  // on this being a different day from the 5th, when 100000 was recorded.
  now = Utc(2026, 3, 6, 9, 0);
  EXPECT_TRUE(m->IsNotToday(stamp));

  // The day's first chips are kept for the rest of the day, and taken anew the next day.
  UserModelManager::SetChips(70000);
  EventBus::Instance().Post(FillCarkifelek());
  EXPECT_EQ(m->InitialChip(), 70000) << "a new day";
  UserModelManager::SetChips(20000);
  EventBus::Instance().Post(FillCarkifelek());
  EXPECT_EQ(m->InitialChip(), 70000) << "the same day";
}

// --- the first run ----------------------------------------------------------------------------

TEST_F(Economy, FirstRunIsFreshOnceAndTheTermsPanelStaysUntilAccepted) {
  // Used once for each run of the game. Only the scene is reset between the two, so whatever the
  // first run stored outside it carries over to the second manager.
  auto build = [&] {
    auto* f = Object("FTManager")->AddComponent<FTManager>();
    f->topPpArea = Object("Terms", nullptr, false);
    f->ftueArea = Object("Intro", nullptr, false);
    f->tosPpAccept = ButtonOn("Accept", f->topPpArea);
    f->closeIntro = ButtonOn("Close", f->ftueArea);
    Frames(1);
    return f;
  };
  SignIn(5000, 0);
  UserModelManager::SetIsWhat(true);
  FTManager* f = build();
  EXPECT_TRUE(f->IsFresh());
  // Two connections within one run. SetNotFresh in the first pass must not change what this
  // manager answers in the second; its effect shows only in the manager built for the next run.
  for (int connection = 0; connection < 2; ++connection) {
    f->ShowTosPp();
    f->StartSequence();
    f->SetNotFresh();
    EXPECT_TRUE(f->topPpArea->activeSelf()) << "shown after every configuration until accepted";
    EXPECT_TRUE(f->IsFresh()) << "the whole first run counts as fresh";
  }
  f->tosPpAccept->Click();
  EXPECT_FALSE(f->topPpArea->activeSelf());
  f->ShowTosPp();
  EXPECT_FALSE(f->topPpArea->activeSelf());

  // The next run: not fresh; a player with matches and the switch off sees the intro once.
  Scene::Reset();
  UserModelManager::SetIsWhat(false);
  SignIn(5000, 2);
  f = build();
  EXPECT_FALSE(f->IsFresh());
  f->StartSequence();
  EXPECT_TRUE(f->ftueArea->activeSelf());
  f->closeIntro->Click();
  EXPECT_FALSE(f->ftueArea->activeSelf());
  // A second connection in the same run does not reopen the intro once it has been shown.
  f->StartSequence();
  EXPECT_FALSE(f->ftueArea->activeSelf());
  EXPECT_FALSE(f->IsFreshForViewer());
}

TEST_F(Economy, StartSequenceSendsTheGenericOfferWhenTheSwitchIsOn) {
  SignIn(5000, 0);
  auto* f = Object("FTManager")->AddComponent<FTManager>();
  int sent = 0;
  f->sendSpecialOffer = [&] { ++sent; };
  Frames(1);
  f->StartSequence();
  // Three seconds outlast the two-second delay, so with the switch off nothing was waiting to be
  // sent.
  MainLoop::Instance().RunFor(3);
  EXPECT_EQ(sent, 0);
  f->SetCanShowSpecialOffer(true);
  f->StartSequence();
  // 1.9 seconds and then 0.2 more bracket the two-second delay: nothing at 1.9, exactly one offer
  // by 2.1. The sequence is started again because the first start came before the switch was on.
  MainLoop::Instance().RunFor(1.9);
  EXPECT_EQ(sent, 0) << "two seconds after the configuration";
  MainLoop::Instance().RunFor(0.2);
  EXPECT_EQ(sent, 1);
}

}  // namespace
