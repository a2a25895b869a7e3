/*
 * Resizes a picture by box averaging: each target pixel is the mean of the source pixels it
 * covers.
 */
#include "platform/render/RenderTexture.h"

#include <algorithm>

void RenderTexture::CopyScaledFrom(const RenderTexture& source) {
  if (empty() || source.empty()) return;
  for (int y = 0; y < _height; ++y) {
    int y0 = static_cast<int>(static_cast<long long>(y) * source._height / _height);
    // From 10 rows to 4, target row 1 averages source rows 2 to 4. From 2 to 4, the range would be
    // empty at row 0, so at least one source row is taken.
    int y1 = std::max(y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * source._height / _height));
    for (int x = 0; x < _width; ++x) {
      int x0 = static_cast<int>(static_cast<long long>(x) * source._width / _width);
      int x1 = std::max(x0 + 1, static_cast<int>(static_cast<long long>(x + 1) * source._width / _width));
      unsigned sum[4] = {0, 0, 0, 0};
      for (int sy = y0; sy < y1; ++sy)
        for (int sx = x0; sx < x1; ++sx) {
          const uint8_t* p = source.Pixel(sx, sy);
          for (int c = 0; c < 4; ++c) sum[c] += p[c];
        }
      unsigned count = static_cast<unsigned>((y1 - y0) * (x1 - x0));
      uint8_t* out = Pixel(x, y);
      // Adding half the count rounds to nearest: a sum of 7 over 4 pixels gives 2, not 1.
      for (int c = 0; c < 4; ++c) out[c] = static_cast<uint8_t>((sum[c] + count / 2) / count);
    }
  }
}
