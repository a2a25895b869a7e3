// One frame of a table scene with 200 running tweens and 125 sequences (two tweens each) over 52
// card objects, beside libtweeny stepping the same number of plain tweens (450).
#include <benchmark/benchmark.h>

#include <array>
#include <vector>

#include <tweeny/tweeny.h>

#include "platform/loop/MainLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/tween/Sequence.h"

namespace {

constexpr int kCards = 52;
constexpr int kTweens = 200;
constexpr int kSequences = 125;
// Each sequence holds a Move and a Scale, so 2 * 125 = 250; with the 200 plain tweens that makes
// the 450 used as divisor and as the tweeny count.
constexpr int kTweensInSequences = 2 * kSequences;

void BuildTable(std::vector<GameObject*>& cards) {
  GameObject* table = GameObject::Create("Table");
  for (int i = 0; i < kCards; ++i) {
    GameObject* card = GameObject::Create(std::to_string(i + 1), table);
    card->transform().SetLocalPosition({0.96f * 0.1f * i, 0.2f, static_cast<float>(i)});
    cards.push_back(card);
  }
  for (int i = 0; i < kTweens; ++i) {
    // Wraps over the cards: 200 = 3 * 52 + 44, so cards 0 to 43 carry four tweens and the rest
    // three. As 52 is a multiple of 4, a card's tweens share one kind: card 1 gets i = 1, 53, 105
    // and 157, all MoveY.
    Transform& t = cards[i % kCards]->transform();
    // Runs from 0.25 to 0.74 s, so the loops don't all turn round in the same frame.
    float duration = 0.25f + 0.01f * (i % 50);
    switch (i % 4) {
      case 0: Tween::MoveX(t, 0.85f, duration).SetEase(Ease::OutSine).SetLoops(-1, LoopType::Yoyo); break;
      case 1: Tween::MoveY(t, -2.45f, duration).SetEase(Ease::OutSine).SetLoops(-1, LoopType::Yoyo); break;
      case 2: Tween::Rotate(t, {0, 180, -12}, duration).SetLoops(-1, LoopType::Yoyo); break;
      default: Tween::Scale(t, {0.58f, 0.58f, 1}, duration).SetLoops(-1, LoopType::Yoyo); break;
    }
  }
  for (int i = 0; i < kSequences; ++i) {
    // 7 and 52 share no factor, so 52 sequences in a row land on 52 different cards; i = 8 gives
    // 56 % 52 = 4.
    Transform& t = cards[(i * 7) % kCards]->transform();
    Sequence s = Sequence::Create();
    // Move and Scale run together for 0.1 s, then a 0.05 s pause: one pass lasts 0.15 s.
    s.Append(Tween::Move(t, {-0.6f + 0.4f * (i % 4), 2.6f, 4}, 0.1f).SetEase(Ease::OutSine))
        .Join(Tween::Scale(t, {0.38f, 0.38f, 1}, 0.1f))
        .AppendInterval(0.05f);
    s.SetLoops(-1, LoopType::Restart);
  }
}

void SceneFrameWithTweens(benchmark::State& state) {
  MainLoop::Instance().Reset();
  Scene::Reset();
  Tween::SetCapacity(kTweens + kTweensInSequences, kSequences);
  std::vector<GameObject*> cards;
  BuildTable(cards);
  MainLoop::Instance().RunFrames(2);  // every tween started
  // Every tween and sequence loops without end (-1), so the load stays the same however many
  // iterations run.
  for (auto _ : state) MainLoop::Instance().RunFrame();
  state.counters["tweens"] = kTweens + kTweensInSequences;
  // Rate plus invert gives elapsed time divided by iterations * 450, the cost of one tween in one
  // frame.
  state.counters["per_tween_ns"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * (kTweens + kTweensInSequences),
      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  Scene::Reset();
}

void TweenyPlainTweens(benchmark::State& state) {
  using Plain = tweeny::tween<float, float, float>;
  std::vector<Plain> tweens;
  std::vector<std::array<float, 3>> values(kTweens + kTweensInSequences);
  for (int i = 0; i < kTweens + kTweensInSequences; ++i)
    tweens.push_back(tweeny::from(0.0f, 0.0f, 0.0f)
                         .to(0.85f, -2.45f, 180.0f)
                         .during(250 + 10 * (i % 50))
                         .via(tweeny::easing::sinusoidalOut));
  for (auto _ : state) {
    for (size_t i = 0; i < tweens.size(); ++i) {
      values[i] = tweens[i].step(16);
      // At 16 a step, a tween of length 250 ends on its 16th step (256); left there, later steps
      // would have nothing to interpolate.
      if (tweens[i].progress() >= 1.0f) tweens[i].seek(0);  // keep it running, as the loops do
    }
    benchmark::ClobberMemory();
  }
  state.counters["tweens"] = static_cast<double>(tweens.size());
  state.counters["per_tween_ns"] = benchmark::Counter(static_cast<double>(state.iterations()) * tweens.size(),
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(SceneFrameWithTweens)->Unit(benchmark::kMicrosecond);
BENCHMARK(TweenyPlainTweens)->Unit(benchmark::kMicrosecond);

BENCHMARK_MAIN();
