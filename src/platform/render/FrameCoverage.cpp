/*
 * Marks a quad's pixels in the pick buffer by testing the pixel centres inside its bounding box.
 * The box is cut to the frame and then to the clip, which also keeps the writes inside the buffer.
 * Later calls overwrite earlier ones, so quads must come in drawing order.
 */
#include "platform/render/FrameCoverage.h"

#include <algorithm>
#include <cmath>

void FrameCoverage::Cover(int index, const std::array<Vector2, 4>& c, const int* clip) {
  float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  for (const Vector2& p : c) {
    minX = std::min(minX, p.x);
    maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y);
    maxY = std::max(maxY, p.y);
  }
  // The ranges are half-open: corners from 2.3 to 5.1 give pixels 2 to 5, x1 being 6.
  int x0 = std::max(0, static_cast<int>(std::floor(minX))), x1 = std::min(_width, static_cast<int>(std::ceil(maxX)));
  int y0 = std::max(0, static_cast<int>(std::floor(minY))), y1 = std::min(_height, static_cast<int>(std::ceil(maxY)));
  if (clip) {
    x0 = std::max(x0, clip[0]);
    y0 = std::max(y0, clip[1]);
    x1 = std::min(x1, clip[0] + clip[2]);
    y1 = std::min(y1, clip[1] + clip[3]);
  }
  // The quad is convex (a turned, scaled rectangle): inside means on one side of every edge.
  auto edge = [&](int i, float x, float y) {
    const Vector2& a = c[i];
    const Vector2& b = c[(i + 1) % 4];
    return (b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x);
  };
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) {
      float px = x + 0.5f, py = y + 0.5f;
      bool positive = true, negative = true;
      for (int i = 0; i < 4; ++i) {
        float e = edge(i, px, py);
        positive = positive && e >= 0;
        negative = negative && e <= 0;
      }
      // Either sign is accepted because a mirrored quad winds its corners the other way round.
      if (positive || negative) _front[static_cast<size_t>(y) * _width + x] = index;
    }
}
