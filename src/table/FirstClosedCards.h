#pragma once
// The overlay of the cards dealt face down into the pile, shown on the player's first capture of
// a round. Its own object is the overlay; the first press anywhere on the screen closes it (the
// overlay covers the screen with a button, which the scene assembly adds to this object).
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"

class Image;

class FirstClosedCards : public Behaviour {
 public:
  // Three image elements, in order.
  std::vector<Image*> closedCardsList;

  // Image i shows "Cards/" + names[i]; an image without a name shows nothing.
  void Show(const std::vector<std::string>& names);
  void Hide();

 protected:
  void Start() override;
};
