#pragma once
// A named picture handle: the renderer loads the pixels by name.
#include <string>

struct Sprite {
  std::string name;
  int width = 0;
  int height = 0;
};
