#pragma once
// An RGBA image in memory (8 bits a channel, rows top to bottom): the frame handed to image
// effects, their temporary images and the blurred copy the screen elements sample.
#include <cstdint>
#include <vector>

class RenderTexture {
 public:
  RenderTexture() = default;
  RenderTexture(int width, int height) : _width(width > 0 ? width : 0), _height(height > 0 ? height : 0),
                                         _pixels(static_cast<size_t>(_width) * _height * 4, 0) {}

  int width() const { return _width; }
  int height() const { return _height; }
  bool empty() const { return _width == 0 || _height == 0; }
  uint8_t* data() { return _pixels.data(); }
  const uint8_t* data() const { return _pixels.data(); }
  uint8_t* Pixel(int x, int y) { return _pixels.data() + (static_cast<size_t>(y) * _width + x) * 4; }
  const uint8_t* Pixel(int x, int y) const { return _pixels.data() + (static_cast<size_t>(y) * _width + x) * 4; }
  // This image filled with `source` scaled to this size (a box average when shrinking).
  void CopyScaledFrom(const RenderTexture& source);

 private:
  int _width = 0;
  int _height = 0;
  std::vector<uint8_t> _pixels;
};
