#pragma once
// One turn timer on a name plate: the seconds left, green from 10 to 5, red from 4 to 0, and a
// glow that pulses at every change.
class GameObject;
class Text;
class Image;

class TimerManager {
 public:
  Text* text = nullptr;
  GameObject* red = nullptr;
  GameObject* green = nullptr;
  Image* glow = nullptr;
  // The value shown.
  int time = 0;

  // Called each frame by the screen flow with the seconds left of the running turn (10 while
  // that player's timer is stopped).
  void SetTime(int value);
};
