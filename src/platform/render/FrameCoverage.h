#pragma once
// Fills a frame report's pick buffer: each drawn quad, in drawing order, claims the pixels whose
// centres it covers (within its clip), so the last one drawn is the one in front.
#include <array>
#include <vector>

#include "platform/scene/Vector2.h"

class FrameCoverage {
 public:
  FrameCoverage(int width, int height) : _width(width), _height(height), _front(static_cast<size_t>(width) * height, -1) {}

  // clip: x, y, width, height in pixels (y down), or null for the whole frame.
  void Cover(int index, const std::array<Vector2, 4>& corners, const int* clip);
  std::vector<int> Take() { return std::move(_front); }

 private:
  int _width;
  int _height;
  std::vector<int> _front;
};
