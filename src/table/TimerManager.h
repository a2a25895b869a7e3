#pragma once
// One turn timer on a name plate: the seconds left, green from 10 to 5, red from 4 to 0, and a
// glow that pulses at every change.
#include "platform/scene/Behaviour.h"
#include "platform/tween/Sequence.h"

class GameObject;
class Text;
class Image;

class TimerManager : public Behaviour {
 public:
  Text* text = nullptr;
  GameObject* red = nullptr;
  GameObject* green = nullptr;
  Image* glow = nullptr;
  // The value shown.
  int time = 0;

  // Called each frame by the screen flow with max(0, 10 - whole seconds of the running turn), or
  // 10 while that player's timer is stopped.
  void SetTime(int value);

 protected:
  void Start() override;

 private:
  Sequence _pulse;
};
