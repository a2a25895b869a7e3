#pragma once
// The name ribbon over a room's chip in the menu's carousel: full while its room stands in the
// middle, fading out as the room slides aside, so the neighbours peeking in at the window's
// edges show their chips and no cut-off piece of a name.
#include "platform/scene/Behaviour.h"

class Image;
class Text;

class CarouselRibbon : public Behaviour {
 public:
  Image* ribbon = nullptr;
  Text* name = nullptr;
  // Canvas distance from the middle within which the ribbon is full, and over which it fades.
  static constexpr float kFullWithin = 60;
  static constexpr float kFadeOver = 400;

  // The ribbon's opacity for a room whose centre is `offset` canvas units from the middle.
  static float Opacity(float offset);

 protected:
  void Update() override;
};
