/*
 * Drives a name plate's turn cue and a stack of back images through the main loop. The tests
 * change a timer or a count text, run a frame or two, then read the resulting visibility, fill and
 * colour. The static helpers are also called directly, with values beyond their limits. Each cue
 * test gets a freshly built plate, and the process state is reset after it.
 */
#include <gtest/gtest.h>

#include "CaptureStack.h"
#include "TurnCue.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/MainLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"
#include "support/ProcessState.h"
#include "table/TimerManager.h"

namespace {

class TurnCueTest : public ::testing::Test {
 protected:
  void SetUp() override {
    plate = GameObject::Create("Plate");
    timer = GameObject::Create("Timer", plate)->AddComponent<TimerManager>();
    ring = GameObject::Create("Ring", plate)->AddComponent<Image>();
    bar = GameObject::Create("Bar", plate)->AddComponent<Image>();
    // The cue sits on the plate, the parent of ring and bar, so switching those two off leaves its
    // own object active.
    cue = plate->AddComponent<TurnCue>();
    cue->timer = timer;
    cue->ring = ring;
    cue->bar = bar;
  }
  void TearDown() override { ProcessState::Reset(); }
  ProcessState processState;
  GameObject* plate = nullptr;
  TimerManager* timer = nullptr;
  Image *ring = nullptr, *bar = nullptr;
  TurnCue* cue = nullptr;
};

TEST_F(TurnCueTest, TheCueShowsExactlyWhileThePlayersTimerRuns) {
  timer->SetShown(false);
  MainLoop::Instance().RunFrames(2);
  EXPECT_FALSE(ring->gameObject()->activeSelf());
  EXPECT_FALSE(bar->gameObject()->activeSelf());
  timer->SetShown(true);
  timer->SetTime(10);
  MainLoop::Instance().RunFrames(2);
  EXPECT_TRUE(ring->gameObject()->activeSelf());
  EXPECT_TRUE(bar->gameObject()->activeSelf());
  timer->SetShown(false);  // the turn passed to the other player
  MainLoop::Instance().RunFrames(1);
  EXPECT_FALSE(ring->gameObject()->activeSelf());
  EXPECT_FALSE(bar->gameObject()->activeSelf());
}

TEST_F(TurnCueTest, TheBarRunsDownWithTheTimerAndTheColourTurnsFromGreenToRed) {
  timer->SetShown(true);
  MainLoop::Instance().RunFrames(1);  // the timer starts (at 0) before the screen flow sets it
  // Starts above the full share of 1, so the first pass (10 / 10 = 1) also counts as a fall; from
  // there each second must take the bar strictly lower.
  float lastShare = 2;
  for (int left = 10; left >= 0; --left) {
    timer->SetTime(left);
    MainLoop::Instance().RunFrames(1);
    EXPECT_FLOAT_EQ(bar->fillAmount, left / 10.0f) << left;
    EXPECT_LT(bar->fillAmount, lastShare) << left;
    lastShare = bar->fillAmount;
    EXPECT_EQ(bar->color, TurnCue::ColourFor(left)) << left;
    // The ring's alpha is left out of the comparison, so only its hue is tied to the seconds left.
    EXPECT_EQ(ring->color.WithAlpha(1), TurnCue::ColourFor(left)) << left;
  }
  Color ample = TurnCue::ColourFor(10), out = TurnCue::ColourFor(0);
  EXPECT_GT(ample.g, ample.r) << "green with time to spare";
  EXPECT_GT(out.r, out.g) << "red when it runs out";
  // Out-of-range seconds are clamped to an empty or a full bar.
  EXPECT_EQ(TurnCue::ShareFor(-3), 0.0f);
  EXPECT_EQ(TurnCue::ShareFor(14), 1.0f);
}

TEST(CaptureStack, TheStackGrowsWithTheCountAndShowsNothingForNone) {
  ProcessState state;
  struct Case {
    const char* text;
    int backs;
  };
  // Text that is not wholly a positive number gives no backs. The others fit 1 + count / 10,
  // capped at the backs available: 9 gives 1, 10 gives 2, 52 would give 6 but stops at 3.
  const Case cases[] = {{"0", 0}, {"", 0}, {"abc", 0}, {"-4", 0}, {"3x", 0}, {"1", 1}, {"9", 1}, {"10", 2}, {"19", 2}, {"20", 3}, {"52", 3}};
  for (const Case& c : cases) EXPECT_EQ(CaptureStack::BacksFor(c.text, 3), c.backs) << c.text;
  EXPECT_EQ(CaptureStack::BacksFor("52", 2), 2) << "never more than the backs there are";

  GameObject* o = GameObject::Create("Captured");
  auto* stack = o->AddComponent<CaptureStack>();
  stack->count = GameObject::Create("Count", o)->AddComponent<Text>();
  for (int i = 0; i < 3; ++i) stack->backs.push_back(GameObject::Create("Back" + std::to_string(i), o)->AddComponent<Image>());
  // 1 + 12 / 10 is 2, so the third back stays hidden.
  stack->count->text = "12";
  MainLoop::Instance().RunFrames(1);
  EXPECT_TRUE(stack->backs[0]->gameObject()->activeSelf());
  EXPECT_TRUE(stack->backs[1]->gameObject()->activeSelf());
  EXPECT_FALSE(stack->backs[2]->gameObject()->activeSelf());
  stack->count->text = "0";  // a new match
  MainLoop::Instance().RunFrames(1);
  for (Image* back : stack->backs) EXPECT_FALSE(back->gameObject()->activeSelf());
}

}  // namespace
