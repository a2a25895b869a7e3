/*
 * Drives the intro cover and the loading widget by advancing the main loop a set time, then
 * reading back text, scale and angle. The cover animates its dots until a LoginResponse shrinks it
 * away, and a DisconnectEvent carrying true brings it back at full scale. The loading widget
 * appears with a caption and turns its card while shown.
 */
#include "ScreensFixture.h"
#include "core/events/DisconnectEvent.h"
#include "core/events/LoginResponse.h"
#include "screens/IntroAreaManager.h"
#include "screens/LoadingWidgetManager.h"

using namespace screens_test;

namespace {

class IntroAndLoadingTest : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    GameObject* canvas = Scene::CreateCanvas("Intro");
    // Created inactive and switched on last, so the manager does not start before its cover and
    // dots are assigned.
    GameObject* host = Object("IntroManager", canvas, false);
    intro = host->AddComponent<IntroAreaManager>();
    intro->area = Object("Cover", canvas);
    intro->dots = TextOn("Dots", intro->area);
    host->SetActive(true);
  }

  float CoverScale() const { return intro->area->transform().localScale().x; }

  IntroAreaManager* intro = nullptr;
};

}  // namespace

TEST_F(IntroAndLoadingTest, DotsCycleThroughEmptyOneTwoAndThreeEveryTwoSecondsUntilLogin) {
  Frames();  // Start runs the dot task
  std::vector<std::string> seen;
  for (int step = 0; step < 6; ++step) {
    MainLoop::Instance().RunFor(0.5);
    seen.push_back(intro->dots->text);
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"", ".", "..", "...", "", "."}));

  EventBus::Instance().Post(LoginResponse());
  EXPECT_FALSE(intro->IsNotConnected());
  MainLoop::Instance().RunFor(0.25);
  EXPECT_GT(CoverScale(), 0.0f);
  MainLoop::Instance().RunFor(0.3);
  EXPECT_FLOAT_EQ(CoverScale(), 0.0f);
  // Still running, the dots would have changed five times in these 2.55 seconds and would read
  // "..".
  MainLoop::Instance().RunFor(2);
  EXPECT_EQ(intro->dots->text, ".");  // the dots stopped with the login
}

TEST_F(IntroAndLoadingTest, ALossThePlayerMustSeeCoversTheAppAgainAtOnceWithItsDotsAsTheyWere) {
  Frames();
  MainLoop::Instance().RunFor(1.0);
  EventBus::Instance().Post(LoginResponse());
  MainLoop::Instance().RunFor(1);

  EventBus::Instance().Post(DisconnectEvent(false));
  EXPECT_FLOAT_EQ(CoverScale(), 0.0f);

  EventBus::Instance().Post(DisconnectEvent(true));
  EXPECT_TRUE(intro->IsNotConnected());
  EXPECT_FLOAT_EQ(CoverScale(), 1.0f);
  std::string dots = intro->dots->text;
  // Six half-second steps would move the text on by two places, so an unchanged text means the
  // dots did not restart.
  MainLoop::Instance().RunFor(3);
  EXPECT_EQ(intro->dots->text, dots);
  EXPECT_FLOAT_EQ(CoverScale(), 1.0f);
}

TEST_F(IntroAndLoadingTest, LoadingWidgetSpinsItsCardAndShowsOrHidesWithItsCaption) {
  GameObject* widget = Object("Loading", nullptr, false);
  auto* loading = widget->AddComponent<LoadingWidgetManager>();
  loading->card = Object("Card", widget);
  loading->text = TextOn("Caption", widget);
  loading->Show("YÜKLENİYOR");
  EXPECT_TRUE(loading->IsShown());
  EXPECT_EQ(loading->text->text, "YÜKLENİYOR");
  Frames();  // Start begins the spin
  // Half a second gives half a turn, so a full turn takes one second and 1.5 seconds in total end
  // at 180 again.
  MainLoop::Instance().RunFor(0.5);
  EXPECT_NEAR(loading->card->transform().localEulerAngles().y, 180.0f, 8.0f);
  MainLoop::Instance().RunFor(0.25);
  float y = loading->card->transform().localEulerAngles().y;
  EXPECT_GT(y, 190.0f);  // on its way round the second half
  EXPECT_LT(y, 350.0f);
  MainLoop::Instance().RunFor(0.75);  // a full turn done, and half of the next
  EXPECT_NEAR(loading->card->transform().localEulerAngles().y, 180.0f, 8.0f);
  loading->Hide();
  EXPECT_FALSE(loading->IsShown());
}
