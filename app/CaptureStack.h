#pragma once
// The captured cards beside a player's plate: a small stack of card backs that grows with the
// count its label shows (one back from the first card, a second from 10, a third from 20), and
// nothing while the player has captured nothing.
#include <string>
#include <vector>

#include "platform/scene/Behaviour.h"

class Image;
class Text;

class CaptureStack : public Behaviour {
 public:
  Text* count = nullptr;
  std::vector<Image*> backs;

  // How many backs show for the count's text (not a number: none).
  static int BacksFor(const std::string& countText, int available);

 protected:
  void Update() override;
};
