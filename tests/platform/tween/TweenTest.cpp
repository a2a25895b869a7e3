/*
 * Checks single tweens: the values they drive, their timing, delays, loops and rotation, and how
 * they end by finishing, by being killed or by losing their target. A test starts tweens, mostly
 * on the card made by the fixture, runs the loop for some simulated seconds and compares the
 * object with the value worked out from the ease. The returned handle is kept just where a test
 * queries or kills the tween, since a tween runs on without it. Callbacks capture local variables
 * by reference, so these must outlive the tweens that use them.
 */
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/loop/TaskHost.h"
#include "platform/scene/CanvasGroup.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "platform/scene/SceneFixture.h"
#include "platform/tween/Tween.h"

namespace {

class TweenTest : public SceneFixture {
 protected:
  void SetUp() override {
    SceneFixture::SetUp();
    card = GameObject::Create("17");
  }
  GameObject* card = nullptr;
  // Looks through card at each call, so it must not be used after a test has destroyed the card.
  Transform& t() { return card->transform(); }
};

struct KindCase {
  std::string name;
  // For the fades this also adds the component that read fetches, so start has to run before read.
  std::function<Tween(GameObject&)> start;  // a one-second tween of one kind
  std::function<float(GameObject&)> read;   // the value it drives
  float target;
};

TEST_F(TweenTest, EachKindFollowsItsEaseAndReachesItsTargetAtItsDuration) {
  const KindCase cases[] = {
      {"Move", [](GameObject& o) { return Tween::Move(o.transform(), {4, 2, -1}, 1); },
       [](GameObject& o) { return o.transform().position().x; }, 4},
      {"MoveY", [](GameObject& o) { return Tween::MoveY(o.transform(), -2.3f, 1); },
       [](GameObject& o) { return o.transform().position().y; }, -2.3f},
      {"LocalMoveZ", [](GameObject& o) { return Tween::LocalMoveZ(o.transform(), -5, 1); },
       [](GameObject& o) { return o.transform().localPosition().z; }, -5},
      {"Scale", [](GameObject& o) { return Tween::Scale(o.transform(), 0.38f, 1); },
       [](GameObject& o) { return o.transform().localScale().y; }, 0.38f},
      {"ScaleX", [](GameObject& o) { return Tween::ScaleX(o.transform(), 3, 1); },
       [](GameObject& o) { return o.transform().localScale().x; }, 3},
      {"Rotate", [](GameObject& o) { return Tween::Rotate(o.transform(), {0, 0, 120}, 1); },
       [](GameObject& o) { return o.transform().eulerAngles().z; }, 120},
      {"FadeCanvasGroup", [](GameObject& o) { return Tween::Fade(*o.AddComponent<CanvasGroup>(), 0, 1); },
       [](GameObject& o) { return o.GetComponent<CanvasGroup>()->alpha; }, 0},
      {"FadeImage", [](GameObject& o) { return Tween::Fade(*o.AddComponent<Image>(), 0.25f, 1); },
       [](GameObject& o) { return o.GetComponent<Image>()->color.a; }, 0.25f},
      {"FadeText", [](GameObject& o) { return Tween::Fade(*o.AddComponent<Text>(), 0, 1); },
       [](GameObject& o) { return o.GetComponent<Text>()->color.a; }, 0},
  };
  for (const KindCase& c : cases) {
    SCOPED_TRACE(c.name);
    GameObject* object = GameObject::Create("Target");
    Tween tween = c.start(*object).SetEase(Ease::OutSine);
    // Read after the tween is created but before a frame has run, so this is still the start
    // value.
    float from = c.read(*object);
    loop.RunFor(0.5);
    // OutSine at half time is sin(45 degrees), about 0.707: the Move case, going from 0 to 4,
    // stands at about 2.83.
    EXPECT_NEAR(c.read(*object), from + (c.target - from) * std::sqrt(0.5f), 1e-3f);
    EXPECT_TRUE(tween.IsActive());
    loop.RunFor(0.5);
    EXPECT_NEAR(c.read(*object), c.target, 1e-4f);
    EXPECT_FALSE(tween.IsActive());
    Destroy(object);
  }
}

TEST_F(TweenTest, SingleAxisMovesLeaveTheOtherAxesToOtherTweens) {
  // A card flying to the pile: x, y and depth tweened apart, with different durations.
  t().SetPosition({-0.9f, -2.45f, 2});
  Tween::MoveX(t(), 0.85f, 0.25f).SetEase(Ease::OutSine);
  Tween::MoveY(t(), -0.1f, 0.25f).SetEase(Ease::OutSine);
  // Depth is done at 0.1 s while x and y go on until 0.25. If those two wrote back a whole
  // position remembered from their start, z would jump back to 2.
  Tween::MoveZ(t(), -3, 0.1f);
  loop.RunFor(0.1);
  EXPECT_NEAR(t().position().z, -3, 1e-4f);
  EXPECT_GT(t().position().x, -0.9f);
  loop.RunFor(0.15);
  Vector3 p = t().position();
  EXPECT_NEAR(p.x, 0.85f, 1e-4f);
  EXPECT_NEAR(p.y, -0.1f, 1e-4f);
  EXPECT_NEAR(p.z, -3, 1e-4f);
}

TEST_F(TweenTest, AWorldMoveUnderAMovedScaledOrTurnedParentReachesItsTargetAndKeepsTheOtherAxis) {
  GameObject* table = GameObject::Create("Table");
  table->transform().SetLocalPosition({0.3f, 0.7f, 1});
  table->transform().SetLocalScale({2, 3, 1});
  card->transform().SetParent(&table->transform(), false);
  t().SetLocalPosition({0.5f, 0.1f, 0});
  // In the parent's space the target is (-1.9 - 0.3) / 2 = -1.1, as the parent is shifted by 0.3
  // and scaled by 2 in x.
  Tween::MoveX(t(), -1.9f, 0.25f);
  loop.RunFor(0.1);
  // A parent that is not turned maps each axis on its own: the other one is not touched at all,
  // not even by rounding, however many steps run.
  EXPECT_EQ(t().localPosition().y, 0.1f);
  loop.RunFor(0.15);
  EXPECT_NEAR(t().position().x, -1.9f, 1e-4f);
  EXPECT_EQ(t().localPosition().y, 0.1f);

  table->transform().SetLocalEulerAngles({0, 0, 90});
  // Taken after the parent has turned, because the turn itself moves the card in the world.
  Vector3 before = t().position();
  // With the parent at 90 degrees, world y follows the card's local x: 0.7 + 2 * 0.95 = 2.6. The
  // world x is now the axis that must hold still, and it is compared with a tolerance instead of
  // exactly.
  Tween::MoveY(t(), 2.6f, 0.25f);
  loop.RunFor(0.25);
  Vector3 after = t().position();
  EXPECT_NEAR(after.y, 2.6f, 1e-4f);
  EXPECT_NEAR(after.x, before.x, 1e-4f);
}

TEST_F(TweenTest, ValueTweensDriveTheirSetterAndRoundIntegers) {
  std::vector<int> ints;
  float lastFloat = -1;
  Tween::Int(0, 10, 1, [&ints](int v) { ints.push_back(v); }).SetEase(Ease::Linear);
  Tween::Float(2, 4, 1, [&lastFloat](float v) { lastFloat = v; }).SetEase(Ease::Linear);
  loop.RunFor(0.25);
  EXPECT_NEAR(lastFloat, 2.5f, 1e-3f);
  EXPECT_EQ(ints.back(), 3);  // 2.5 rounds away from zero
  loop.RunFor(0.75);
  // The last call delivers the end value itself.
  EXPECT_EQ(ints.back(), 10);
  EXPECT_FLOAT_EQ(lastFloat, 4);
}

// Adds up the turn frame by frame, since eulerAngles wraps at 360 and hides full turns. A drop of
// more than 180 is read as passing 360: from 350 to 10 the step is -340, corrected to 20. This
// works for a wheel turning forward by less than half a turn a frame.
float UnwrappedTurn(Transform& wheel, MainLoop& loop, double seconds) {
  float total = 0, previous = wheel.eulerAngles().z;
  double end = Time::time() + seconds;
  // The small margin keeps a rounding error in the summed time from adding one frame too many.
  while (Time::time() + 1e-9 < end) {
    loop.RunFrame();
    float now = wheel.eulerAngles().z;
    float step = now - previous;
    if (step < -180) step += 360;  // one frame never turns half a turn
    total += step;
    previous = now;
  }
  return total;
}

TEST_F(TweenTest, FullTurnsAreKeptSoTheWheelSpinsFiveTimesAndStopsAt345) {
  // 2145 is five full turns, 1800, plus 345.
  Tween::Rotate(t(), {0, 0, 2145}, 3, RotateMode::FastBeyond360);
  EXPECT_NEAR(UnwrappedTurn(t(), loop, 3), 2145, 0.1f);
  EXPECT_NEAR(t().eulerAngles().z, 345, 1e-3f);

  // The next spin to slice 2 starts from 345 and still spins five more times.
  Tween::Rotate(t(), {0, 0, 2145 + 60}, 3, RotateMode::FastBeyond360);
  // The target is an absolute angle, so the turn made is 2205 - 345 = 1860, five turns and 60
  // degrees. It ends at 2205 - 6 * 360 = 45.
  EXPECT_NEAR(UnwrappedTurn(t(), loop, 3), 2145 + 60 - 345, 0.1f);
  EXPECT_NEAR(t().eulerAngles().z, 45, 1e-3f);
}

TEST_F(TweenTest, AFastRotationTakesTheShortWay) {
  // -12 and 348 are the same direction; the tween goes down by 12 and not up by 348, so half time
  // is -6, read as 354.
  Tween::Rotate(t(), {0, 0, -12}, 1).SetEase(Ease::Linear);
  loop.RunFor(0.5);
  EXPECT_NEAR(t().eulerAngles().z, 354, 1e-3f);  // down through 0, not up through 180
  loop.RunFor(0.5);
  EXPECT_NEAR(t().eulerAngles().z, 348, 1e-3f);
}

TEST_F(TweenTest, OutBackOvershootsBeforeSettling) {
  t().SetLocalScale({0, 0, 0});
  Tween::Scale(t(), 1, 0.3f).SetEase(Ease::OutBack);
  float peak = 0;
  // Runs single frames because the overshoot lies inside the tween and is gone by its end.
  for (int frame = 0; frame < 18; ++frame) {
    loop.RunFrame();
    peak = std::max(peak, t().localScale().x);
  }
  EXPECT_GT(peak, 1.05f);
  EXPECT_NEAR(t().localScale().x, 1, 1e-4f);
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsTakenWhenTheTweenStarts) {
  Tween::MoveX(t(), 10, 1).SetDelay(0.5f).SetEase(Ease::Linear);
  loop.RunFor(0.4);
  EXPECT_EQ(t().position().x, 0);
  t().SetPosition({5, 0, 0});  // moved by something else before the tween starts
  loop.RunFor(0.6);
  // Half of the way from 5 to 10. A start value taken at creation, 0, would give 5 here.
  EXPECT_NEAR(t().position().x, 7.5f, 0.1f);
  loop.RunFor(0.5);
  EXPECT_NEAR(t().position().x, 10, 1e-4f);
}

TEST_F(TweenTest, LoopsRestartOrGoBackAndForth) {
  GameObject* other = GameObject::Create("Other");
  Tween restart = Tween::MoveX(t(), 1, 1).SetEase(Ease::Linear).SetLoops(3, LoopType::Restart);
  Tween yoyo = Tween::MoveX(other->transform(), 1, 1).SetEase(Ease::Linear).SetLoops(2, LoopType::Yoyo);
  // Both are halfway through their second loop and look alike; the next quarter second shows the
  // direction.
  loop.RunFor(1.5);
  EXPECT_NEAR(t().position().x, 0.5f, 0.02f);
  EXPECT_NEAR(other->transform().position().x, 0.5f, 0.02f);
  loop.RunFor(0.25);
  EXPECT_NEAR(t().position().x, 0.75f, 0.02f);                // going up again
  EXPECT_NEAR(other->transform().position().x, 0.25f, 0.02f);  // coming back
  loop.RunFor(0.25);
  EXPECT_NEAR(other->transform().position().x, 0, 1e-4f);  // an even yoyo ends at the start
  EXPECT_FALSE(yoyo.IsActive());
  // The yoyo has used its two loops after 2 s, while the other tween has a third to run.
  EXPECT_TRUE(restart.IsActive());
  loop.RunFor(1);
  EXPECT_NEAR(t().position().x, 1, 1e-4f);
  EXPECT_FALSE(restart.IsActive());
}

TEST_F(TweenTest, EndlessLoopsRunUntilKilled) {
  GameObject* storeIcon = GameObject::Create("StoreIcon");
  Tween pulse = Tween::Scale(storeIcon->transform(), 1.05f, 0.35f).SetLoops(-1, LoopType::Yoyo);
  // An endless tween has no length to report, so -1 stands for it.
  EXPECT_EQ(pulse.Duration(), -1);
  loop.RunFor(10);
  EXPECT_TRUE(pulse.IsActive());
  // Returns how many tweens were killed, here the pulse alone.
  EXPECT_EQ(Tween::KillTweensOf(*storeIcon), 1);
  EXPECT_FALSE(pulse.IsActive());
  float frozen = storeIcon->transform().localScale().x;
  loop.RunFor(0.2);
  EXPECT_EQ(storeIcon->transform().localScale().x, frozen);
}

TEST_F(TweenTest, KillStopsWhereItIsAndKillWithCompleteJumpsToTheEnd) {
  int completions = 0;
  Tween stopped = Tween::MoveX(t(), 10, 1).SetEase(Ease::Linear).OnComplete([&completions] { ++completions; });
  GameObject* other = GameObject::Create("Other");
  Tween finished =
      Tween::MoveX(other->transform(), 10, 1).SetEase(Ease::Linear).OnComplete([&completions] { ++completions; });
  loop.RunFor(0.5);
  stopped.Kill();
  // Completing on kill moves the object to 10 and runs OnComplete before the call returns; the
  // plain kill above does neither.
  finished.Kill(true);
  EXPECT_NEAR(t().position().x, 5, 0.2f);
  EXPECT_NEAR(other->transform().position().x, 10, 1e-4f);
  EXPECT_EQ(completions, 1);
  // Another second shows that neither tween is still being stepped.
  loop.RunFor(1);
  EXPECT_NEAR(t().position().x, 5, 0.2f);
  EXPECT_EQ(completions, 1);
  stopped.Kill(true);  // a dead handle is harmless
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenTest, AnOldHandleNeverControlsTheTweenThatReusedItsSlot) {
  Tween old = Tween::MoveX(t(), 1, 0.1f);
  loop.RunFor(0.2);
  ASSERT_FALSE(old.IsActive());
  Tween fresh = Tween::MoveY(t(), 1, 1);
  // The old handle still exists, but its tween has ended. If these calls reached the fresh tween,
  // the kill would end it, or the delay of 5 would leave y at 0 after the second run below.
  old.Kill();
  old.SetDelay(5);
  EXPECT_TRUE(fresh.IsActive());
  loop.RunFor(1);
  EXPECT_NEAR(t().position().y, 1, 1e-4f);
}

TEST_F(TweenTest, ATweenWhoseTargetIsDestroyedDiesWithItWithoutItsCallback) {
  bool completed = false;
  int setterCalls = 0;
  Tween move = Tween::Move(t(), {5, 5, 0}, 1).OnComplete([&completed] { completed = true; });
  // A value tween has no object of its own, so SetLink ties its life to the card.
  Tween linked = Tween::Float(0, 1, 1, [&setterCalls](float) { ++setterCalls; }).SetLink(*card);
  loop.RunFor(0.3);
  int callsBefore = setterCalls;
  Destroy(card);
  loop.RunFor(1);
  EXPECT_FALSE(move.IsActive());
  EXPECT_FALSE(linked.IsActive());
  EXPECT_FALSE(completed);
  EXPECT_LE(setterCalls, callsBefore + 1);  // at most the frame it was destroyed in
}

// The task is over once it has created the tween, but the tween writes through doneAt a second
// later, so that variable must outlive both.
Task StartSpinLater(Transform* target, double* doneAt) {
  co_await Task::Wait(0.5);
  Tween::MoveX(*target, 1, 1).OnComplete([doneAt] { *doneAt = Time::time(); });
}

TEST_F(TweenTest, ATweenStartedByATaskCountsFromTheFrameItWasCreatedIn) {
  TaskHost host;
  double doneAt = 0;
  host.StartTask(StartSpinLater(&t(), &doneAt));
  loop.RunFor(3);
  // Created at the first frame at or after 0.5 s: done one second later, not a frame early.
  EXPECT_GE(doneAt, 1.5 - 1e-6);
  // Two frames of slack: the wait may end up to a frame late, and so may the tween.
  EXPECT_LT(doneAt, 1.5 + 2 * MainLoop::kFrameSeconds);
}

TEST_F(TweenTest, CallbacksMayCreateManyTweensWhileTweensAreStepped) {
  Tween::SetCapacity(200, 125);
  std::vector<GameObject*> objects;
  for (int i = 0; i < 150; ++i) objects.push_back(GameObject::Create(std::to_string(i)));
  int chained = 0;
  // The 150 moves have the same length and complete together, so their callbacks add 150 new
  // tweens while the existing ones are being stepped.
  for (GameObject* o : objects)
    Tween::MoveX(o->transform(), 1, 0.1f).OnComplete([o, &chained] {
      // The pointer o is captured by value, as the loop variable is long gone when this runs.
      Tween::MoveY(o->transform(), 1, 0.1f).OnComplete([&chained] { ++chained; });
    });
  loop.RunFor(0.5);
  EXPECT_EQ(chained, 150);
  for (GameObject* o : objects) EXPECT_NEAR(o->transform().position().y, 1, 1e-4f);
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

}  // namespace
