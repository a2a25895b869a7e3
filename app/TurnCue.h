#pragma once
// The turn cue on a name plate: a glowing ring round the plate of whoever is to throw and a bar
// along its lower edge that runs down with that player's turn timer, green while time is ample,
// turning to red as it runs out. Both show exactly while the timer does.
#include "platform/scene/Behaviour.h"
#include "platform/scene/Color.h"

class GameObject;
class Image;
class TimerManager;

class TurnCue : public Behaviour {
 public:
  static constexpr int kTurnSeconds = 10;

  TimerManager* timer = nullptr;
  Image* ring = nullptr;
  Image* bar = nullptr;

  // The cue's colour and the bar's share for `secondsLeft` of the turn (0..kTurnSeconds).
  static Color ColourFor(int secondsLeft);
  static float ShareFor(int secondsLeft);

 protected:
  void Update() override;

 private:
  float _phase = 0;
};
