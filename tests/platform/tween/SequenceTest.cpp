/*
 * Plays sequences of tweens in simulated time and checks when their steps run, in what order, and
 * what loops, kills and nesting do to them. A test builds a sequence on scene objects, advances
 * the fixture's loop by some seconds, then reads the transforms and the marks. Callbacks made by
 * Mark append a name and the current time to one shared list, so its order shows the order of
 * events and ExpectMark can check their times.
 */
#include <cmath>
#include <string>
#include <vector>

#include "platform/loop/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/SceneFixture.h"
#include "platform/tween/Sequence.h"

namespace {

class SequenceTest : public SceneFixture {
 protected:
  GameObject* Object(const char* name) { return GameObject::Create(name); }
  // Records when something happened; the frame model puts it on the first frame at or after
  // its time.
  std::function<void()> Mark(const std::string& what) {
    // The text is copied into the callback, which runs long after the argument is gone.
    return [this, what] { marks.push_back({what, Time::time()}); };
  }
  void ExpectMark(size_t i, const std::string& what, double at) {
    // A failed ASSERT leaves just this helper, before marks[i] could be read out of range; the
    // calling test carries on.
    ASSERT_LT(i, marks.size());
    EXPECT_EQ(marks[i].first, what);
    EXPECT_GE(marks[i].second, at - 1e-6) << what;
    EXPECT_LT(marks[i].second, at + MainLoop::kFrameSeconds) << what;
  }
  std::vector<std::pair<std::string, double>> marks;
};

TEST_F(SequenceTest, AppendJoinInsertIntervalAndCallbacksKeepTheirTimes) {
  GameObject* a = Object("a");
  GameObject* b = Object("b");
  GameObject* c = Object("c");
  GameObject* d = Object("d");
  Sequence s = Sequence::Create();
  // The timeline: a runs from 0 to 0.5 and b starts with it, ending at 0.25. The interval lasts
  // until 1.5, where the callback runs and d starts, ending at 2.0. Insert places c at 0.2 without
  // moving the end of the sequence.
  s.Append(Tween::MoveX(a->transform(), 1, 0.5f).OnComplete(Mark("a")))
      .Join(Tween::MoveX(b->transform(), 1, 0.25f).OnComplete(Mark("b")))
      .AppendInterval(1)
      .AppendCallback(Mark("callback"))
      .Insert(0.2f, Tween::MoveX(c->transform(), 1, 0.1f).OnComplete(Mark("c")))
      .Append(Tween::MoveX(d->transform(), 1, 0.5f).OnComplete(Mark("d")));
  s.OnComplete(Mark("sequence"));
  EXPECT_FLOAT_EQ(s.Duration(), 2.0f);

  loop.RunFor(1.0);
  EXPECT_EQ(d->transform().position().x, 0);  // not started yet: still where it was
  loop.RunFor(1.5);
  ASSERT_EQ(marks.size(), 6u);
  // Marks come in order of time, not of building: c was added after the callback but finishes
  // before a.
  ExpectMark(0, "b", 0.25);
  ExpectMark(1, "c", 0.3);
  ExpectMark(2, "a", 0.5);
  ExpectMark(3, "callback", 1.5);
  ExpectMark(4, "d", 2.0);
  // Due at the same time as d, yet the sequence reports its end after its last tween.
  ExpectMark(5, "sequence", 2.0);
  for (GameObject* o : {a, b, c, d}) EXPECT_NEAR(o->transform().position().x, 1, 1e-4f);
  EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, DelaysOfTheSequenceAndOfItsTweensAddUp) {
  GameObject* a = Object("a");
  GameObject* b = Object("b");
  Sequence s = Sequence::Create();
  s.Append(Tween::MoveX(a->transform(), 1, 0.5f).SetDelay(0.25f).OnComplete(Mark("a")))
      .Append(Tween::MoveX(b->transform(), 1, 0.5f).OnComplete(Mark("b")));
  s.SetDelay(0.5f);
  // The tween's delay is part of the length, 0.25 + 0.5 + 0.5, while the sequence's own delay is
  // not. Both push the marks back: a ends at 0.5 + 0.25 + 0.5 = 1.25.
  EXPECT_FLOAT_EQ(s.Duration(), 1.25f);
  // Just short of 0.75 s, when both delays are over and a starts to move.
  loop.RunFor(0.7);
  EXPECT_EQ(a->transform().position().x, 0);
  loop.RunFor(1.5);
  ASSERT_EQ(marks.size(), 2u);
  ExpectMark(0, "a", 1.25);
  ExpectMark(1, "b", 1.75);
}

TEST_F(SequenceTest, EachStepStartsFromWhereThePreviousOneLeft) {
  // The banner: pops in with Flash, holds a second, pops out.
  GameObject* banner = Object("PistiArea");
  banner->transform().SetLocalScale({0, 0, 0});
  Sequence s = Sequence::Create();
  // The second Scale has to read its start value when its step begins, at 1.2 s. Read while
  // building, it would be 0, and the banner would vanish instead of shrinking from 1.
  s.Append(Tween::Scale(banner->transform(), 1, 0.2f).SetEase(Ease::Flash))
      .AppendInterval(1)
      .Append(Tween::Scale(banner->transform(), 0, 0.2f).SetEase(Ease::Flash));
  loop.RunFor(0.1);
  EXPECT_NEAR(banner->transform().localScale().x, 0.5f, 0.01f);
  loop.RunFor(0.6);
  EXPECT_NEAR(banner->transform().localScale().x, 1, 1e-4f);
  loop.RunFor(0.6);  // 1.3 s: halfway down from 1
  EXPECT_NEAR(banner->transform().localScale().x, 0.5f, 0.01f);
  loop.RunFor(0.1);
  EXPECT_NEAR(banner->transform().localScale().x, 0, 1e-4f);
}

TEST_F(SequenceTest, StepsShorterThanAFrameAllRunInOrder) {
  // A captured pile of ten flies away card by card, 0.03 s each: two cards a frame.
  std::vector<GameObject*> cards;
  Sequence s = Sequence::Create();
  for (int i = 0; i < 10; ++i) {
    GameObject* card = Object("card");
    cards.push_back(card);
    s.Append(Tween::Move(card->transform(), {2, -3, 1}, 0.03f).SetEase(Ease::OutSine));
    // A tween of no length, which sets the scale to 0 as soon as the move before it ends. A zero
    // scale therefore marks a card that has arrived.
    s.Append(Tween::Scale(card->transform(), 0, 0));
  }
  s.OnComplete(Mark("collected"));
  loop.RunFor(0.15);
  int arrived = 0;
  for (GameObject* card : cards) arrived += card->transform().localScale().x == 0;
  // Five moves of 0.03 s end at exactly 0.15 s, so rounding decides whether the fifth card counts.
  EXPECT_GE(arrived, 4);
  EXPECT_LE(arrived, 5);
  loop.RunFor(0.3);
  for (GameObject* card : cards) {
    EXPECT_NEAR(card->transform().position().x, 2, 1e-4f);
    EXPECT_EQ(card->transform().localScale(), Vector3(0, 0, 0));
  }
  ASSERT_EQ(marks.size(), 1u);
  ExpectMark(0, "collected", 0.3);
}

TEST_F(SequenceTest, SequenceLoopsRestartOrPlayBackAndCallbacksRunEachLoop) {
  GameObject* a = Object("a");
  GameObject* b = Object("b");
  int restarts = 0;
  Sequence restart = Sequence::Create();
  restart.Append(Tween::MoveX(a->transform(), 1, 1).SetEase(Ease::Linear)).AppendCallback([&restarts] { ++restarts; });
  restart.SetLoops(2, LoopType::Restart);
  Sequence yoyo = Sequence::Create();
  yoyo.Append(Tween::MoveX(b->transform(), 1, 1).SetEase(Ease::Linear));
  yoyo.SetLoops(2, LoopType::Yoyo);

  // Halfway through the second loop both kinds read 0.5. The next quarter second tells them apart:
  // the restarted one rises to 0.75, the yoyo falls to 0.25.
  loop.RunFor(1.5);
  EXPECT_NEAR(a->transform().position().x, 0.5f, 0.02f);
  EXPECT_NEAR(b->transform().position().x, 0.5f, 0.02f);
  EXPECT_EQ(restarts, 1);
  loop.RunFor(0.25);
  EXPECT_GT(a->transform().position().x, 0.7f);
  EXPECT_LT(b->transform().position().x, 0.3f);
  loop.RunFor(0.5);
  EXPECT_NEAR(a->transform().position().x, 1, 1e-4f);
  EXPECT_NEAR(b->transform().position().x, 0, 1e-4f);
  EXPECT_EQ(restarts, 2);
  EXPECT_FALSE(restart.IsActive());
  EXPECT_FALSE(yoyo.IsActive());
}

TEST_F(SequenceTest, ARestartPutsLaterStepsBackToTheirStartValues) {
  GameObject* a = Object("a");
  Sequence s = Sequence::Create();
  s.Append(Tween::MoveX(a->transform(), 1, 1).SetEase(Ease::Linear))
      .Append(Tween::MoveY(a->transform(), 1, 1).SetEase(Ease::Linear));
  s.SetLoops(2, LoopType::Restart);
  loop.RunFor(2.5);  // halfway through the first step of the second loop
  EXPECT_NEAR(a->transform().position().x, 0.5f, 0.02f);
  // The first loop left y at 1. The restart must put it back at once, although its own step does
  // not begin again until 3 s.
  EXPECT_NEAR(a->transform().position().y, 0, 1e-4f);
  loop.RunFor(1.5);
  EXPECT_NEAR(a->transform().position().y, 1, 1e-4f);
}

TEST_F(SequenceTest, ASequenceGoesOnWhenOneOfItsTargetsIsDestroyed) {
  GameObject* gone = Object("gone");
  GameObject* kept = Object("kept");
  Sequence s = Sequence::Create();
  s.Append(Tween::MoveX(gone->transform(), 1, 0.5f)).Append(Tween::MoveX(kept->transform(), 1, 0.5f));
  s.OnComplete(Mark("done"));
  loop.RunFor(0.2);
  // The lost step keeps its place in time: the second move still starts at 0.5 s, so the sequence
  // ends at 1.0 and not earlier.
  Destroy(gone);
  loop.RunFor(1);
  EXPECT_NEAR(kept->transform().position().x, 1, 1e-4f);
  ASSERT_EQ(marks.size(), 1u);
  ExpectMark(0, "done", 1.0);
}

TEST_F(SequenceTest, KillingASequenceStopsItsTweensOrCompletesThemAll) {
  GameObject* a = Object("a");
  GameObject* b = Object("b");
  Sequence stopped = Sequence::Create();
  stopped.Append(Tween::MoveX(a->transform(), 1, 1).SetEase(Ease::Linear)).AppendCallback(Mark("stopped"));
  Sequence completed = Sequence::Create();
  completed.Append(Tween::MoveX(b->transform(), 1, 1)).AppendCallback(Mark("callback"));
  completed.OnComplete(Mark("completed"));
  loop.RunFor(0.5);
  // A plain Kill leaves a where it is and skips the callback still to come. Kill(true) takes b to
  // its target and runs the pending callback, then OnComplete.
  stopped.Kill();
  completed.Kill(true);
  loop.RunFor(1);
  EXPECT_NEAR(a->transform().position().x, 0.5f, 0.02f);
  EXPECT_NEAR(b->transform().position().x, 1, 1e-4f);
  ASSERT_EQ(marks.size(), 2u);
  EXPECT_EQ(marks[0].first, "callback");
  EXPECT_EQ(marks[1].first, "completed");
}

TEST_F(SequenceTest, ASequenceMayBeNestedAndKillItselfFromItsCallback) {
  GameObject* a = Object("a");
  Sequence inner = Sequence::Create();
  inner.Append(Tween::MoveX(a->transform(), 1, 0.5f)).Append(Tween::MoveY(a->transform(), 1, 0.5f));
  Sequence outer = Sequence::Create();
  // The inner sequence fills 0.5 to 1.5 s, so the callback kills outer at 1.5 s, during the step
  // that called it and with five seconds of interval left. The handle is captured by reference and
  // must live until then.
  outer.AppendInterval(0.5f).Append(inner).AppendCallback([&outer] { outer.Kill(); }).AppendInterval(5);
  outer.OnComplete(Mark("never"));
  loop.RunFor(1.0);
  // The x move is due to end at this very moment, hence the wide tolerance.
  EXPECT_NEAR(a->transform().position().x, 1, 0.1f);
  loop.RunFor(1.0);
  EXPECT_NEAR(a->transform().position().y, 1, 1e-4f);
  EXPECT_FALSE(outer.IsActive());
  EXPECT_TRUE(marks.empty());
  // Nothing of the nested sequence or its tweens stays behind as active.
  EXPECT_EQ(Tween::ActiveCount(), 0);
}

}  // namespace
