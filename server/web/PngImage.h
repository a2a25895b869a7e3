#pragma once
// A small RGB picture and its PNG encoding (stored deflate blocks: no compression library needed).
#include <cstdint>
#include <string>
#include <vector>

namespace Server {

class PngImage {
 public:
  PngImage(int width, int height);
  void Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b);
  // The red, green and blue bytes at a pixel.
  std::uint32_t At(int x, int y) const {
    const std::size_t i = (static_cast<std::size_t>(y) * _width + x) * 3;
    return (std::uint32_t{_rgb[i]} << 16) | (std::uint32_t{_rgb[i + 1]} << 8) | _rgb[i + 2];
  }
  int width() const { return _width; }
  std::string Encode() const;
  // A stock profile picture: a smiling figure of the client's fifty-picture set; "botK" is picture K,
  // any other seed one picked from its hash.
  static PngImage Avatar(const std::string& seed, int size);

 private:
  int _width;
  int _height;
  std::vector<std::uint8_t> _rgb;
};

}  // namespace Server
