/*
 * Owns the pool of tween slots and moves every running tween forward once per frame. Step walks
 * the top-level list and calls Goto, which either applies a value through GotoTween or lets
 * AdvanceSequence cut the elapsed time into per-loop segments; RunSegment then drives the nested
 * tweens through Goto again. User callbacks can run in the middle of this and create or kill
 * tweens, so killing only marks a slot. While _stepping is above zero nothing is compacted; the
 * outermost call releases the marked slots in Compact, and a raised generation then makes old
 * handles stale.
 */
#include "platform/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "platform/loop/MainLoop.h"
#include "platform/loop/Time.h"
#include "platform/scene/CanvasGroup.h"
#include "platform/scene/Image.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/scene/Text.h"
#include "platform/scene/Transform.h"

namespace {

// Frame times are floats summed in doubles; a tween whose time is this close to its end is there.
constexpr double kEpsilon = 1e-6;

// Returns the turn in (-180, 180] that leads from one angle to the other. From 350 to 10 the raw
// difference is -340, which becomes +20.
float ShortestDelta(float from, float to) {
  float delta = std::fmod(to - from, 360.0f);
  if (delta > 180.0f) delta -= 360.0f;
  if (delta <= -180.0f) delta += 360.0f;
  return delta;
}

float Mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

TweenManager& TweenManager::Instance() {
  // Never freed: tween callbacks may hold objects whose destructors need other singletons.
  static TweenManager* manager = new TweenManager();
  return *manager;
}

TweenManager::TweenManager() {
  MainLoop::Instance().AddPhaseHandler(MainLoop::Phase::Tweens, [this](float deltaTime) { Step(deltaTime); });
}

// Adds whole chunks and never moves existing ones, so references and the slot pointers kept in
// sequence entries survive growth.
void TweenManager::Grow(size_t slots) {
  while (_chunks.size() * kChunkSize < slots) {
    std::uint32_t first = static_cast<std::uint32_t>(_chunks.size() * kChunkSize);
    _chunks.push_back(std::make_unique<TweenData[]>(kChunkSize));
    // Lowest index first out: the pool fills from its start.
    for (std::uint32_t i = kChunkSize; i-- > 0;) _free.push_back(first + i);
  }
}

void TweenManager::SetCapacity(int tweens, int sequences) {
  size_t wanted = static_cast<size_t>(std::max(0, tweens) + std::max(0, sequences));
  Grow(wanted);
  _active.reserve(wanted);
  _free.reserve(_chunks.size() * kChunkSize);
}

TweenData& TweenManager::Allocate(TweenKind kind, std::uint32_t& index) {
  if (_free.empty()) Grow(_chunks.size() * kChunkSize + kChunkSize);
  index = _free.back();
  _free.pop_back();
  TweenData& d = Slot(index);
  std::uint32_t generation = d.generation;
  d = TweenData();
  // The reset would set the generation back to 1 and let handles from the slot's earlier uses
  // match again, so the old number is restored.
  d.generation = generation;
  d.inUse = true;
  d.kind = kind;
  d.createdFrame = Time::frameCount();
  _active.push_back(index);
  return d;
}

TweenData* TweenManager::Get(std::uint32_t index, std::uint32_t generation) {
  if (index >= _chunks.size() * kChunkSize) return nullptr;
  TweenData& d = Slot(index);
  // A killed tween counts as gone at once, even though its slot is released later.
  if (!d.inUse || d.killed || d.generation != generation) return nullptr;
  return &d;
}

void TweenManager::Release(std::uint32_t index) {
  TweenData& d = Slot(index);
  if (!d.inUse) return;
  auto entries = std::move(d.entries);
  for (const SequenceEntry& e : entries)
    if (!e.callback && Slot(e.index).generation == e.generation) Release(e.index);
  // A sequence takes its nested tweens with it, since Compact does not release those by itself.
  // The slot joins the free list last, so a tween created by a destructor during the reset cannot
  // be given this slot.
  std::uint32_t generation = d.generation + 1;
  d = TweenData();  // frees what the callbacks captured
  d.generation = generation;
  _free.push_back(index);
}

void TweenManager::Nest(std::uint32_t sequence, std::uint32_t child, float start) {
  TweenData& s = Slot(sequence);
  TweenData& c = Slot(child);
  // A position of 0 or more means the child has already been stepped. A refused child stays in the
  // top-level list and plays by itself.
  if (s.started || c.nested || c.position >= 0 || sequence == child) {
    std::fprintf(stderr, "a tween can join a sequence only before either has started, and only one\n");
    return;
  }
  c.nested = true;
  _dirty = true;  // it leaves the top-level list
  // A child with delay 0.1, duration 0.2 and 2 loops spans 0.5; placed at 1.0 it stretches the
  // sequence to at least 1.5. An endless child counts as one loop.
  float span = static_cast<float>(c.Span());
  s.entries.push_back({start, span, child, c.generation, &c, nullptr, false});
  s.sequenceDuration = std::max(s.sequenceDuration, start + span);
}

// Runs once, at the first step that reaches the end of the delay, so the start value includes
// whatever earlier tweens did to the target.
void TweenManager::Startup(TweenData& d) {
  d.started = true;
  d.easeFunction = EaseFunctionOf(d.ease);
  d.inverseDuration = d.duration > 0 ? 1.0 / d.duration : 0.0;
  auto* t = static_cast<Transform*>(d.target);
  switch (d.kind) {
    case TweenKind::LocalPosition: d.from = t->localPosition(); break;
    case TweenKind::Position: d.from = t->position(); break;
    case TweenKind::LocalScale: d.from = t->localScale(); break;
    case TweenKind::LocalEuler: d.from = t->localEulerAngles(); break;
    case TweenKind::Euler: d.from = t->eulerAngles(); break;
    case TweenKind::CanvasGroupAlpha: d.from.x = static_cast<CanvasGroup*>(d.target)->alpha; break;
    case TweenKind::ImageAlpha: d.from.x = static_cast<Image*>(d.target)->color.a; break;
    case TweenKind::TextAlpha: d.from.x = static_cast<Text*>(d.target)->color.a; break;
    case TweenKind::SpriteAlpha: d.from.x = static_cast<SpriteRenderer*>(d.target)->color.a; break;
    case TweenKind::Float: case TweenKind::Int: case TweenKind::Sequence: return;  // from is given
  }
  d.to = d.from;
  for (int axis = 0; axis < 3; ++axis) {
    if (!(d.axes & (1 << axis))) continue;
    bool angle = d.kind == TweenKind::LocalEuler || d.kind == TweenKind::Euler;
    // The target may lie outside 0 to 360: going from 350 to 10 gives a `to` of 370, so the
    // interpolation passes through 360 and does not swing back.
    if (angle && d.rotateMode == RotateMode::Fast) d.to[axis] = d.from[axis] + ShortestDelta(d.from[axis], d.end[axis]);
    else d.to[axis] = d.end[axis];
  }
}

// Progress p can leave the range 0 to 1 with the Back curves, and Mix then goes beyond the ends.
void TweenManager::Apply(TweenData& d, float p) {
  auto* t = static_cast<Transform*>(d.target);
  // Starting from the current value keeps the axes this tween does not own, so an x tween and a y
  // tween can share a target.
  auto mixAxes = [&d, p](Vector3 current) {
    for (int axis = 0; axis < 3; ++axis)
      if (d.axes & (1 << axis)) current[axis] = Mix(d.from[axis], d.to[axis], p);
    return current;
  };
  switch (d.kind) {
    case TweenKind::LocalPosition: t->SetLocalPosition(mixAxes(t->localPosition())); break;
    case TweenKind::Position: t->SetPositionAxes(mixAxes(Vector3()), d.axes); break;
    case TweenKind::LocalScale: t->SetLocalScale(mixAxes(t->localScale())); break;
    // Rotations always drive all three angles: nothing to read back.
    case TweenKind::LocalEuler: t->SetLocalEulerAngles(mixAxes(Vector3())); break;
    case TweenKind::Euler: t->SetEulerAngles(mixAxes(Vector3())); break;
    case TweenKind::CanvasGroupAlpha: static_cast<CanvasGroup*>(d.target)->alpha = Mix(d.from.x, d.to.x, p); break;
    case TweenKind::ImageAlpha: static_cast<Image*>(d.target)->color.a = Mix(d.from.x, d.to.x, p); break;
    case TweenKind::TextAlpha: static_cast<Text*>(d.target)->color.a = Mix(d.from.x, d.to.x, p); break;
    case TweenKind::SpriteAlpha: static_cast<SpriteRenderer*>(d.target)->color.a = Mix(d.from.x, d.to.x, p); break;
    case TweenKind::Float: if (d.floatSetter) d.floatSetter(Mix(d.from.x, d.to.x, p)); break;
    case TweenKind::Int:
      // Halves round away from zero: from 0 to 5 at p = 0.5 gives 2.5 and hands out 3.
      if (d.intSetter) d.intSetter(static_cast<int>(std::lround(Mix(d.from.x, d.to.x, p))));
      break;
    case TweenKind::Sequence: break;
  }
}

// Brings a tween or sequence to a local time, delay included, and returns whether it has finished.
// Endless ones never report that they have.
bool TweenManager::Goto(TweenData& d, double time) {
  if (!d.IsSequence()) return GotoTween(d, time);
  AdvanceSequence(d, d.position, time);
  return d.loops >= 0 && time >= d.Span() - kEpsilon;
}

// Kept out of Goto, which then costs a tween step a test and a jump (its sequence half, which
// recurses, would otherwise make every tween step save and restore its registers).
[[gnu::noinline]] bool TweenManager::GotoTween(TweenData& d, double time) {
  d.position = time;
  if (time < d.delay) {
    if (d.started) Apply(d, d.easeFunction(0, d.overshoot));  // played back before its start
    return false;
  }
  if (!d.started) Startup(d);
  double t = time - d.delay;
  bool yoyo = d.loopType == LoopType::Yoyo;
  if (d.duration <= 0) {
    // Without a duration the tween jumps to where its last loop would stop: 2 yoyo loops end at
    // the start value, 3 at the end value.
    bool endsAtStart = yoyo && d.loops > 0 && d.loops % 2 == 0;
    Apply(d, d.easeFunction(endsAtStart ? 0.0f : 1.0f, d.overshoot));
    return d.loops >= 0;
  }
  bool finished = d.loops >= 0 && t >= static_cast<double>(d.duration) * d.loops - kEpsilon;
  long long loop;
  double fraction;
  if (finished) {
    // The end is taken as the full last loop, not as the beginning of one more. With 2 yoyo loops
    // this is loop 1, which is turned around below and lands on the start value.
    loop = d.loops - 1;
    fraction = 1;
  } else {
    // Frames move forward a little at a time: step the loop instead of dividing.
    double duration = d.duration;
    if (t >= d.loopStart + duration && t < d.loopStart + 2 * duration) {
      d.loopStart += duration;
      ++d.loopIndex;
    } else if (t < d.loopStart || t >= d.loopStart + duration) {
      // Reached when time runs backwards or skips more than one loop: with a duration of 0.5, t =
      // 1.7 gives loop 3, which began at 1.5.
      d.loopIndex = static_cast<long long>(std::floor(t / duration));
      d.loopStart = static_cast<double>(d.loopIndex) * duration;
    }
    loop = d.loopIndex;
    fraction = std::clamp((t - d.loopStart) * d.inverseDuration, 0.0, 1.0);
  }
  if (yoyo && loop % 2 == 1) fraction = 1 - fraction;
  Apply(d, d.easeFunction(static_cast<float>(fraction), d.overshoot));
  return finished;
}

void TweenManager::AdvanceSequence(TweenData& s, double from, double to) {
  if (!s.started) {
    s.started = true;
    // Entries can be added in any order, but RunSegment needs them by start time. The stable sort
    // keeps entries with equal times in the order they were added.
    std::stable_sort(s.entries.begin(), s.entries.end(),
                     [](const SequenceEntry& a, const SequenceEntry& b) { return a.start < b.start; });
    s.inverseDuration = s.sequenceDuration > 0 ? 1.0 / s.sequenceDuration : 0.0;
    s.loopStart = -1;  // no loop found yet
  }
  s.position = to;
  // A negative value means the timeline has not begun. It must lie below 0 because RunSegment
  // leaves out the lower bound, and an entry at time 0 has to fire on the first step.
  double a = from < 0 ? -1 : from - s.delay;
  double b = to - s.delay;
  if (a < 0 && b < 0) return;  // still waiting for its delay
  double D = s.sequenceDuration;
  if (D <= 0) {
    // With no length there is nothing to loop over, so the entries run once, when the delay has
    // passed.
    if (a < 0 && b >= 0) RunSegment(s, -1, 0, true);
    return;
  }
  bool infinite = s.loops < 0;
  double total = infinite ? std::numeric_limits<double>::infinity() : D * s.loops;
  a = std::min(a, total);
  b = std::min(b, total);
  bool yoyo = s.loopType == LoopType::Yoyo;
  // A step starts where the previous one ended: that time's loop is kept, not found again.
  auto loopOf = [&](double t) {
    if (t == s.loopStart) return s.loopIndex;
    s.loopStart = t;
    // The exact end belongs to the last loop: with D = 2 and 3 loops, t = 6 gives loop 2, where
    // the division alone would give 3.
    s.loopIndex = t >= total - kEpsilon ? static_cast<long long>(s.loops) - 1
                                        : static_cast<long long>(std::floor(t * s.inverseDuration + kEpsilon));
    return s.loopIndex;
  };
  auto localIn = [&](double t, long long loop) { return std::clamp(t - static_cast<double>(loop) * D, 0.0, D); };

  if (b >= a) {
    long long first = a < 0 ? 0 : loopOf(a), last = loopOf(b);
    // Each loop touched by the step gets its own segment, so a long frame skips nothing. With D =
    // 1, going from 0.8 to 2.3 runs 0.8 to 1, then all of loop 1, then loop 2 up to 0.3.
    for (long long loop = first; loop <= last; ++loop) {
      if (s.killed) return;
      double segStart = loop == first && a >= 0 ? localIn(a, loop) : -1;
      double segEnd = loop == last ? localIn(b, loop) : D;
      if (loop != first) {
        for (SequenceEntry& e : s.entries) e.done = false;
        if (!yoyo) RunSegment(s, D, -1, false);  // a restart rewinds to the start values
      }
      bool reversed = yoyo && loop % 2 == 1;
      // A reversed loop mirrors its times: with D = 1, local 0.2 to 0.5 is played as 0.8 down to
      // 0.5.
      if (!reversed) RunSegment(s, segStart, segEnd, true);
      else RunSegment(s, segStart < 0 ? D : D - segStart, D - segEnd, false);
    }
  } else {
    // Played backwards by a parent sequence's yoyo.
    long long first = loopOf(a), last = b < 0 ? 0 : loopOf(b);
    for (long long loop = first; loop >= last; --loop) {
      if (s.killed) return;
      double segStart = loop == first ? localIn(a, loop) : D;
      double segEnd = loop == last ? (b < 0 ? -1 : localIn(b, loop)) : 0;
      bool reversed = yoyo && loop % 2 == 1;
      if (!reversed) RunSegment(s, segStart, segEnd, false);
      else RunSegment(s, D - segStart, segEnd < 0 ? D : D - segEnd, true);
    }
  }
}

void TweenManager::RunSegment(TweenData& s, double from, double to, bool forward) {
  size_t count = s.entries.size();
  for (size_t k = 0; k < count; ++k) {
    // A callback or setter of the previous entry may have killed the sequence. Its slot is still
    // valid, because Step and Kill hold off compaction while this runs.
    if (s.killed) return;
    // Going backwards undoes the later tweens first, so when several drive the same property, the
    // earliest one's start value is what remains.
    SequenceEntry& e = s.entries[forward ? k : count - 1 - k];
    if (e.callback) {
      // The lower bound is left out: a callback at 1.0 fires on the step from 0.5 to 1.0 and not
      // again on the step that starts at 1.0. Rewinding to -1 for a restart fires none, as `to` is
      // negative.
      bool crossed = forward ? (from < e.start && e.start <= to) : (to < e.start && e.start <= from && to >= 0);
      if (crossed) {
        auto callback = e.callback;  // a copy: the callback may kill the sequence
        callback();
      }
      continue;
    }
    TweenData& child = *e.tween;
    if (child.generation != e.generation || child.killed) continue;
    // A tween whose target was freed is skipped; the sequence goes on.
    if (TargetGone(child)) {
      e.done = true;
      continue;
    }
    double local = to - e.start;
    if (forward) {
      // A finished child is left alone, or it would keep overwriting a later tween on the same
      // property.
      if (e.done || local < 0) continue;
      // The cap lands a child on its end when the frame overshoots: start 1.0, span 0.2 and `to`
      // 1.5 give a local time of 0.2, not 0.5.
      if (Goto(child, std::min(local, static_cast<double>(e.span)))) {
        e.done = true;
        if (child.onComplete) {
          auto callback = child.onComplete;  // a copy: it runs again in a later loop
          callback();
        }
      }
    } else {
      if (child.position < 0) continue;  // never reached
      Goto(child, std::min(local, static_cast<double>(e.span)));
      e.done = false;
    }
  }
}

void TweenManager::Finish(std::uint32_t index) {
  TweenData& d = Slot(index);
  // Marked before the callback runs, so inside it the handle is already inactive and a Kill on it
  // does nothing.
  d.killed = true;
  _dirty = true;
  auto callback = std::move(d.onComplete);
  d.onComplete = nullptr;
  if (callback) callback();
}

void TweenManager::Kill(std::uint32_t index, bool complete) {
  TweenData& d = Slot(index);
  if (!d.inUse || d.killed) return;
  // Holds off compaction, so that callbacks run by Goto or Finish cannot get this slot released
  // while it is still in use.
  ++_stepping;
  if (complete && !TargetGone(d)) {
    Goto(d, d.Span());
    // The jump to the end runs setters and callbacks, which may have killed this tween already;
    // finishing it again would call onComplete after that kill.
    if (!d.killed) {
      if (d.nested) {
        d.killed = true;
      } else {
        Finish(index);
      }
    }
  } else {
    d.killed = true;
  }
  _dirty = true;
  --_stepping;
  if (_stepping == 0) Compact();
}

void TweenManager::Step(float deltaTime) {
  ++_stepping;
  long long frame = Time::frameCount();
  // Index loop: callbacks create tweens, which are stepped in this frame with no time passing.
  for (size_t i = 0; i < _active.size(); ++i) {
    std::uint32_t index = _active[i];
    // This reference stays good when a callback creates tweens, since only _active can be
    // reallocated, not the slots.
    TweenData& d = Slot(index);
    if (!d.inUse || d.killed || d.nested) continue;
    if (TargetGone(d)) {
      d.killed = true;  // killed with its target; no callbacks
      _dirty = true;
      continue;
    }
    double delta = d.createdFrame == frame ? 0.0 : deltaTime;
    // The position is -1 before the first step, and the max makes time begin at 0.
    double next = std::max(d.position, 0.0) + delta;
    if (Goto(d, next) && !d.killed) Finish(index);
  }
  --_stepping;
  if (_stepping == 0) Compact();
}

void TweenManager::Compact() {
  if (!_dirty) return;
  // Cleared before the releases, so a kill made by a destructor sets it again and a later
  // compaction picks that tween up.
  _dirty = false;
  // Releasing frees captured state, whose destructors may call back in: no compaction inside.
  ++_stepping;
  size_t kept = 0;
  for (size_t i = 0; i < _active.size(); ++i) {
    std::uint32_t index = _active[i];
    TweenData& d = Slot(index);
    if (!d.inUse || d.nested) continue;  // a nested tween belongs to its sequence now
    if (d.killed) {
      Release(index);
      continue;
    }
    // Survivors slide down in place and keep their order, which is also the order in which they
    // are stepped.
    _active[kept++] = index;
  }
  _active.resize(kept);
  --_stepping;
}

void TweenManager::KillAll(bool complete) {
  ++_stepping;
  // Works on a copy, because callbacks may add to _active; tweens they create are not in it and
  // live on. Nested tweens are left to their sequence.
  auto active = _active;
  for (std::uint32_t index : active)
    if (!Slot(index).nested) Kill(index, complete);
  --_stepping;
  if (_stepping == 0) Compact();
}

int TweenManager::KillTweensOf(const GameObject& target, bool complete) {
  ++_stepping;
  int killed = 0;
  auto active = _active;
  for (std::uint32_t index : active) {
    TweenData& d = Slot(index);
    // Only top-level tweens are matched and counted here.
    if (!d.inUse || d.killed || d.nested || d.targetObject != &target) continue;
    Kill(index, complete);
    ++killed;
  }
  --_stepping;
  if (_stepping == 0) Compact();
  return killed;
}

// Scans the whole pool, because _active drops nested tweens at compaction while this count
// includes them.
int TweenManager::ActiveCount() const {
  int count = 0;
  for (const auto& chunk : _chunks)
    for (std::uint32_t i = 0; i < kChunkSize; ++i) count += chunk[i].inUse && !chunk[i].killed;
  return count;
}
