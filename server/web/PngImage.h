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
  std::string Encode() const;
  // A stand-in profile picture: a head and shoulders on a background coloured from `seed`.
  static PngImage Avatar(const std::string& seed, int size);

 private:
  int _width;
  int _height;
  std::vector<std::uint8_t> _rgb;
};

}  // namespace Server
