#pragma once
// A timeline of tweens and callbacks, itself a tween (loops, delay, OnComplete, Kill):
//
//   Sequence s = Sequence::Create();
//   s.Append(Tween::Scale(t, 1.0f, 0.2f).SetEase(Ease::Flash))
//    .AppendInterval(1.0f)
//    .Append(Tween::Scale(t, 0.0f, 0.2f).SetEase(Ease::Flash));
//
// Append places at the current end; Join at the start of the last thing appended or inserted;
// Insert at a given time. Set a tween's ease, delay and loops before adding it; fill a sequence
// in the frame it is created, before it starts. Nested tweens whose target is freed are skipped
// and the sequence goes on.
#include <functional>

#include "platform/tween/Tween.h"

class Sequence : public Tween {
 public:
  Sequence() = default;
  static Sequence Create();

  Sequence& Append(Tween tween);
  Sequence& Join(Tween tween);
  Sequence& Insert(float atPosition, Tween tween);
  Sequence& AppendInterval(float seconds);
  Sequence& AppendCallback(std::function<void()> callback);
  Sequence& InsertCallback(float atPosition, std::function<void()> callback);

 private:
  Sequence(std::uint32_t index, std::uint32_t generation) : Tween(index, generation) {}
};
