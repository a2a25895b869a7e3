#pragma once
// The overlay of the cards dealt face down into the pile, shown on the player's first capture of
// a round; the first press anywhere closes it.
#include <string>
#include <vector>

class Image;

class FirstClosedCards {
 public:
  std::vector<Image*> closedCardsList;

  void Show(const std::vector<std::string>& names);
  void Hide();
};
