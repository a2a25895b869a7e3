#pragma once
// Runs every tween once a frame in the main loop's Tweens phase, on the virtual clock. Tweens live
// in a pool of fixed slots (stable while callbacks create more); a handle is a slot index plus a
// generation, so a handle to a finished or killed tween is simply inactive.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/tween/TweenData.h"

class GameObject;

class TweenManager {
 public:
  static TweenManager& Instance();

  // A preallocation hint (players' engines' SetTweensCapacity): no allocation until exceeded.
  void SetCapacity(int tweens, int sequences);
  void Step(float deltaTime);
  void KillAll(bool complete);
  int KillTweensOf(const GameObject& target, bool complete);
  int ActiveCount() const;

  // For the handles.
  TweenData& Allocate(TweenKind kind, std::uint32_t& index);
  TweenData* Get(std::uint32_t index, std::uint32_t generation);
  void Kill(std::uint32_t index, bool complete);
  // Appends, joins or inserts a tween into a sequence (before the sequence starts).
  void Nest(std::uint32_t sequence, std::uint32_t child, float start);

 private:
  static constexpr std::uint32_t kChunkSize = 64;
  TweenManager();

  TweenData& Slot(std::uint32_t index) { return _chunks[index / kChunkSize][index % kChunkSize]; }
  void Grow(size_t slots);
  void Release(std::uint32_t index);
  void Startup(TweenData& d);
  void Apply(TweenData& d, float eased);
  // Puts a tween or sequence at local time `time` (delay included). Returns true once at its end.
  bool Goto(TweenData& d, double time);
  bool GotoTween(TweenData& d, double time);  // Goto for a tween that is not a sequence
  void AdvanceSequence(TweenData& s, double from, double to);
  void RunSegment(TweenData& s, double from, double to, bool forward);
  void Finish(std::uint32_t index);
  void Compact();
  bool TargetGone(const TweenData& d) const { return d.hasLife && d.life.expired(); }

  std::vector<std::unique_ptr<TweenData[]>> _chunks;  // fixed slots: stable while more are added
  std::vector<std::uint32_t> _free;
  std::vector<std::uint32_t> _active;  // top-level tweens in creation order
  int _stepping = 0;
  bool _dirty = false;  // something to drop from _active
};
