/*
 * Creates tweens and adjusts them through small handles. Each factory takes a slot from
 * TweenManager, fills in what to animate and returns the slot's index and generation. Data turns
 * that pair back into the slot on later calls and yields null once the tween has been killed or
 * released, which makes the setters and Kill do nothing. Setters return the handle so that calls
 * chain. For tweens on a target the start value is not read here but when the manager starts them.
 */
#include "platform/tween/Tween.h"

#include "platform/scene/CanvasGroup.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/scene/Text.h"
#include "platform/scene/Transform.h"
#include "platform/tween/TweenManager.h"

namespace {

constexpr std::uint8_t kAllAxes = 7;
constexpr std::uint8_t kX = 1, kY = 2, kZ = 4;

// Remembers the object in two ways: the pointer lets KillTweensOf match it, the life token tells
// when it is gone. A null object leaves hasLife false.
void Link(TweenData& d, GameObject* object) {
  if (!object) return;
  d.targetObject = object;
  d.life = object->lifeToken();
  d.hasLife = true;
}

}  // namespace

TweenData* Tween::Data() const { return TweenManager::Instance().Get(_index, _generation); }

// Only the end value is stored; Startup later reads the start and fills in `to`. The target is
// kept as an untyped pointer, which the manager casts back to Transform for these kinds.
Tween Tween::Make(TweenKind kind, Transform& target, Vector3 end, std::uint8_t axes, float duration) {
  std::uint32_t index;
  TweenData& d = TweenManager::Instance().Allocate(kind, index);
  d.target = &target;
  Link(d, target.gameObject());
  d.end = end;
  d.axes = axes;
  d.duration = duration;
  return {index, d.generation};
}

// The kind must match the real type behind `target`, because Startup and Apply pick their cast by
// kind alone. Alpha travels in the x component.
Tween Tween::MakeAlpha(TweenKind kind, void* target, GameObject* object, float alpha, float duration) {
  std::uint32_t index;
  TweenData& d = TweenManager::Instance().Allocate(kind, index);
  d.target = target;
  Link(d, object);
  d.end.x = alpha;
  d.axes = kX;
  d.duration = duration;
  return {index, d.generation};
}

Tween Tween::Move(Transform& t, Vector3 p, float duration) { return Make(TweenKind::Position, t, p, kAllAxes, duration); }
// The zeros are placeholders: the axis mask keeps y and z from being written.
Tween Tween::MoveX(Transform& t, float x, float duration) { return Make(TweenKind::Position, t, {x, 0, 0}, kX, duration); }
Tween Tween::MoveY(Transform& t, float y, float duration) { return Make(TweenKind::Position, t, {0, y, 0}, kY, duration); }
Tween Tween::MoveZ(Transform& t, float z, float duration) { return Make(TweenKind::Position, t, {0, 0, z}, kZ, duration); }
Tween Tween::LocalMove(Transform& t, Vector3 p, float duration) {
  return Make(TweenKind::LocalPosition, t, p, kAllAxes, duration);
}
Tween Tween::LocalMoveX(Transform& t, float x, float duration) {
  return Make(TweenKind::LocalPosition, t, {x, 0, 0}, kX, duration);
}
Tween Tween::LocalMoveY(Transform& t, float y, float duration) {
  return Make(TweenKind::LocalPosition, t, {0, y, 0}, kY, duration);
}
Tween Tween::LocalMoveZ(Transform& t, float z, float duration) {
  return Make(TweenKind::LocalPosition, t, {0, 0, z}, kZ, duration);
}

Tween Tween::Rotate(Transform& t, Vector3 euler, float duration, RotateMode mode) {
  Tween tween = Make(TweenKind::Euler, t, euler, kAllAxes, duration);
  // Data cannot be null here, as the slot was allocated a moment ago.
  tween.Data()->rotateMode = mode;
  return tween;
}
Tween Tween::LocalRotate(Transform& t, Vector3 euler, float duration, RotateMode mode) {
  Tween tween = Make(TweenKind::LocalEuler, t, euler, kAllAxes, duration);
  tween.Data()->rotateMode = mode;
  return tween;
}

Tween Tween::Scale(Transform& t, Vector3 s, float duration) { return Make(TweenKind::LocalScale, t, s, kAllAxes, duration); }
Tween Tween::Scale(Transform& t, float s, float duration) {
  return Make(TweenKind::LocalScale, t, {s, s, s}, kAllAxes, duration);
}
Tween Tween::ScaleX(Transform& t, float x, float duration) { return Make(TweenKind::LocalScale, t, {x, 0, 0}, kX, duration); }
Tween Tween::ScaleY(Transform& t, float y, float duration) { return Make(TweenKind::LocalScale, t, {0, y, 0}, kY, duration); }
Tween Tween::ScaleZ(Transform& t, float z, float duration) { return Make(TweenKind::LocalScale, t, {0, 0, z}, kZ, duration); }

Tween Tween::Fade(CanvasGroup& g, float alpha, float duration) {
  return MakeAlpha(TweenKind::CanvasGroupAlpha, &g, g.gameObject(), alpha, duration);
}
Tween Tween::Fade(Image& image, float alpha, float duration) {
  return MakeAlpha(TweenKind::ImageAlpha, &image, image.gameObject(), alpha, duration);
}
Tween Tween::Fade(Text& text, float alpha, float duration) {
  return MakeAlpha(TweenKind::TextAlpha, &text, text.gameObject(), alpha, duration);
}
Tween Tween::Fade(SpriteRenderer& sprite, float alpha, float duration) {
  return MakeAlpha(TweenKind::SpriteAlpha, &sprite, sprite.gameObject(), alpha, duration);
}

Tween Tween::Float(float from, float to, float duration, std::function<void(float)> setter) {
  std::uint32_t index;
  TweenData& d = TweenManager::Instance().Allocate(TweenKind::Float, index);
  // Both ends are known, so they go straight into from and to, which Startup leaves alone for
  // value tweens. No object is linked unless SetLink is called.
  d.from.x = from;
  d.to.x = to;
  d.duration = duration;
  d.floatSetter = std::move(setter);
  return {index, d.generation};
}

Tween Tween::Int(int from, int to, float duration, std::function<void(int)> setter) {
  std::uint32_t index;
  TweenData& d = TweenManager::Instance().Allocate(TweenKind::Int, index);
  d.from.x = static_cast<float>(from);
  d.to.x = static_cast<float>(to);
  d.duration = duration;
  d.intSetter = std::move(setter);
  return {index, d.generation};
}

Tween Tween::SetEase(Ease ease, float overshoot) const {
  if (TweenData* d = Data()) {
    d->ease = ease;
    // Startup derives the function only once, so setting it here too lets a new ease take hold on
    // a tween that is already running.
    d->easeFunction = EaseFunctionOf(ease);
    d->overshoot = overshoot;
  }
  return *this;
}

Tween Tween::SetDelay(float seconds) const {
  // Nest copies the span, delay included, into the sequence's entry, so a later change here does
  // not move the entry's end.
  if (TweenData* d = Data()) d->delay = seconds < 0 ? 0 : seconds;
  return *this;
}

Tween Tween::SetLoops(int loops, LoopType type) const {
  if (TweenData* d = Data()) {
    // Every negative count becomes -1, and 0 becomes a single play.
    d->loops = loops < 0 ? -1 : loops == 0 ? 1 : loops;
    d->loopType = type;
  }
  return *this;
}

Tween Tween::OnComplete(std::function<void()> callback) const {
  if (TweenData* d = Data()) d->onComplete = std::move(callback);
  return *this;
}

Tween Tween::SetLink(GameObject& object) const {
  // A tween has one link, so this replaces the object taken from its target, for KillTweensOf as
  // well.
  if (TweenData* d = Data()) Link(*d, &object);
  return *this;
}

void Tween::Kill(bool complete) const {
  // The Data check turns away stale handles, whose slot may by now hold another tween.
  if (Data()) TweenManager::Instance().Kill(_index, complete);
}

bool Tween::IsActive() const { return Data() != nullptr; }

float Tween::Duration(bool includeLoops) const {
  TweenData* d = Data();
  if (!d) return 0;
  float one = d->IsSequence() ? d->sequenceDuration : d->duration;
  if (!includeLoops) return one;
  // A 0.5 s tween with 4 loops gives 2.
  return d->loops < 0 ? -1.0f : one * static_cast<float>(d->loops);
}

void Tween::KillAll(bool complete) { TweenManager::Instance().KillAll(complete); }

int Tween::KillTweensOf(const GameObject& target, bool complete) {
  return TweenManager::Instance().KillTweensOf(target, complete);
}

void Tween::SetCapacity(int tweens, int sequences) { TweenManager::Instance().SetCapacity(tweens, sequences); }

int Tween::ActiveCount() { return TweenManager::Instance().ActiveCount(); }
