#pragma once
// One tween or sequence in the manager's pool. Internal to the tween system: callers hold a
// Tween or Sequence handle.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/scene/Vector3.h"
#include "platform/tween/Ease.h"

class GameObject;

enum class LoopType : std::uint8_t { Restart, Yoyo };
// Fast: each angle takes the short way (at most 180 degrees); FastBeyond360: the angles go all the
// way to the target as given, full turns included (2145 spins five times and stops at 345).
enum class RotateMode : std::uint8_t { Fast, FastBeyond360 };

enum class TweenKind : std::uint8_t {
  LocalPosition, Position, LocalEuler, Euler, LocalScale,
  CanvasGroupAlpha, ImageAlpha, TextAlpha, SpriteAlpha,
  Float, Int, Sequence,
};

struct TweenData;

struct SequenceEntry {
  float start = 0;
  float span = 0;              // a tween's delay plus its duration times its loops
  std::uint32_t index = 0;     // the nested tween, when not a callback
  std::uint32_t generation = 0;
  TweenData* tween = nullptr;  // the nested tween's slot (slots never move)
  std::function<void()> callback;  // set for a callback entry
  bool done = false;           // reached its end in this loop of the sequence
};

struct TweenData {
  // What every step reads comes first (two cache lines); the rest is read at start and end.
  std::uint32_t generation = 1;
  TweenKind kind = TweenKind::Float;
  bool inUse = false;
  bool killed = false;
  bool nested = false;   // owned and driven by a sequence
  bool started = false;  // start values captured
  bool hasLife = false;  // killed when the linked object is freed
  std::uint8_t axes = 7; // which axes of a vector tween it writes
  RotateMode rotateMode = RotateMode::Fast;
  Ease ease = Ease::OutQuad;
  LoopType loopType = LoopType::Restart;
  float overshoot = kDefaultOvershoot;
  float duration = 0;
  float delay = 0;
  int loops = 1;  // -1: without end
  double position = -1;  // local time (delay included) last applied; -1 before the first step
  // Kept to avoid dividing: where the current loop began (after the delay); for a sequence, the
  // last time whose loop was found (loopIndex holds that loop).
  double loopStart = 0;
  double inverseDuration = 0;  // set at the start: a multiply per step instead of a divide
  long long loopIndex = 0;
  long long createdFrame = 0;
  void* target = nullptr;
  EaseFunction easeFunction = nullptr;  // the curve of `ease`, picked at the start
  std::weak_ptr<const void> life;
  Vector3 from, to;

  Vector3 end;
  GameObject* targetObject = nullptr;
  std::function<void()> onComplete;
  std::function<void(float)> floatSetter;
  std::function<void(int)> intSetter;

  // Sequences only.
  std::vector<SequenceEntry> entries;
  float sequenceDuration = 0;
  float lastInsertTime = 0;

  bool IsSequence() const { return kind == TweenKind::Sequence; }
  // Total length, delay included; infinite loops count as one loop.
  double Span() const {
    float one = IsSequence() ? sequenceDuration : duration;
    return delay + static_cast<double>(one) * (loops < 0 ? 1 : loops);
  }
};
