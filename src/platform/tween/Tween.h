#pragma once
// Tweens on the virtual clock, stepped once a frame in the main loop's Tweens phase:
//
//   Tween::Scale(pistiArea->transform(), 1.0f, 0.2f).SetEase(Ease::Flash);
//   Tween::Rotate(innerArea->transform(), {0, 0, 2145}, 3.0f, RotateMode::FastBeyond360)
//       .OnComplete([this] { PlayParticleAnimation(); });
//
// A tween captures its start value when it starts (its first step after its delay), so tweens
// queued one after another in a sequence each start from where the previous one left. A tween
// created during a frame starts counting from that frame. A Tween is a handle (a slot and a
// generation): it stays safe to use after the tween ended or was killed, and is then inactive.
// A tween on a target that is freed is killed with it, without calling OnComplete.
#include <cstdint>
#include <functional>

#include "platform/scene/Vector3.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenData.h"

class CanvasGroup;
class GameObject;
class Image;
class SpriteRenderer;
class Text;
class Transform;

class Tween {
 public:
  Tween() = default;

  // --- what moves ---------------------------------------------------------------------------
  static Tween Move(Transform& target, Vector3 position, float duration);
  static Tween MoveX(Transform& target, float x, float duration);
  static Tween MoveY(Transform& target, float y, float duration);
  static Tween MoveZ(Transform& target, float z, float duration);
  static Tween LocalMove(Transform& target, Vector3 position, float duration);
  static Tween LocalMoveX(Transform& target, float x, float duration);
  static Tween LocalMoveY(Transform& target, float y, float duration);
  static Tween LocalMoveZ(Transform& target, float z, float duration);
  static Tween Rotate(Transform& target, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween LocalRotate(Transform& target, Vector3 euler, float duration, RotateMode mode = RotateMode::Fast);
  static Tween Scale(Transform& target, Vector3 scale, float duration);
  static Tween Scale(Transform& target, float uniformScale, float duration);
  static Tween ScaleX(Transform& target, float x, float duration);
  static Tween ScaleY(Transform& target, float y, float duration);
  static Tween ScaleZ(Transform& target, float z, float duration);
  static Tween Fade(CanvasGroup& target, float alpha, float duration);
  static Tween Fade(Image& target, float alpha, float duration);
  static Tween Fade(Text& target, float alpha, float duration);
  static Tween Fade(SpriteRenderer& target, float alpha, float duration);
  // Value tweens: the setter receives every step's value (integers rounded).
  static Tween Float(float from, float to, float duration, std::function<void(float)> setter);
  static Tween Int(int from, int to, float duration, std::function<void(int)> setter);

  // --- settings (before it starts) ----------------------------------------------------------
  // `overshoot`: how far Back curves overshoot; the number of flashes for Flash.
  Tween SetEase(Ease ease, float overshoot = kDefaultOvershoot) const;
  Tween SetDelay(float seconds) const;
  // `loops` plays (-1: without end); Yoyo plays every other one backwards.
  Tween SetLoops(int loops, LoopType type = LoopType::Restart) const;
  Tween OnComplete(std::function<void()> callback) const;
  // Kills the tween when this object is freed (value tweens whose setter touches it).
  Tween SetLink(GameObject& object) const;

  // --- control ------------------------------------------------------------------------------
  // With `complete`, first jumps to the end and runs OnComplete (and a sequence's callbacks).
  void Kill(bool complete = false) const;
  void Complete() const { Kill(true); }
  bool IsActive() const;
  // One loop, or all of them (delay excluded); -1 for loops without end.
  float Duration(bool includeLoops = true) const;

  bool operator==(const Tween&) const = default;

  // --- all tweens ---------------------------------------------------------------------------
  static void KillAll(bool complete = false);
  // Kills the tweens that move, turn, scale or fade this object (or are linked to it).
  static int KillTweensOf(const GameObject& target, bool complete = false);
  // A preallocation hint, as players' engines' SetTweensCapacity.
  static void SetCapacity(int tweens, int sequences);
  static int ActiveCount();

 protected:
  friend class Sequence;
  Tween(std::uint32_t index, std::uint32_t generation) : _index(index), _generation(generation) {}
  TweenData* Data() const;

  std::uint32_t _index = 0;
  std::uint32_t _generation = 0;  // 0: an empty handle (slots start at generation 1)

 private:
  static Tween Make(TweenKind kind, Transform& target, Vector3 end, std::uint8_t axes, float duration);
  static Tween MakeAlpha(TweenKind kind, void* target, GameObject* object, float alpha, float duration);
};
