/*
 * Looks things up in a finished frame report: by pixel, by scene path, and as a total over its
 * elements.
 */
#include "platform/render/FrameReport.h"

#include <algorithm>
#include <cmath>

std::string FrameReport::PathAt(int x, int y) const {
  int w = pixels.width(), h = pixels.height();
  // A pick buffer not sized like the picture, such as an unfilled one, yields no path.
  if (x < 0 || y < 0 || x >= w || y >= h || front.size() != static_cast<size_t>(w) * h) return "";
  int index = front[static_cast<size_t>(y) * w + x];
  return index >= 0 && index < static_cast<int>(elements.size()) ? elements[index].path : "";
}

const DrawnElement* FrameReport::Find(const std::string& path) const {
  // With a repeated path the earliest drawn wins.
  for (const DrawnElement& e : elements)
    if (e.path == path) return &e;
  return nullptr;
}

int FrameReport::TotalMissingGlyphs() const {
  int total = 0;
  for (const DrawnElement& e : elements) total += e.missingGlyphs;
  return total;
}
