#include "web/PngImage.h"

#include <array>

#include "core/Crypto.h"

namespace Server {

namespace {
std::uint32_t Crc32(const std::string& data, std::size_t from) {
  static const auto table = [] {
    std::array<std::uint32_t, 256> t{};
    for (std::uint32_t n = 0; n < 256; ++n) {
      std::uint32_t c = n;
      for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xedb88320u ^ (c >> 1) : c >> 1;
      t[n] = c;
    }
    return t;
  }();
  std::uint32_t c = 0xffffffffu;
  for (std::size_t i = from; i < data.size(); ++i) c = table[(c ^ static_cast<std::uint8_t>(data[i])) & 0xff] ^ (c >> 8);
  return c ^ 0xffffffffu;
}

void Put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

void Chunk(std::string& out, const char* type, const std::string& data) {
  Put32(out, static_cast<std::uint32_t>(data.size()));
  const std::size_t start = out.size();
  out += type;
  out += data;
  Put32(out, Crc32(out, start));
}
}  // namespace

PngImage::PngImage(int width, int height) : _width(width), _height(height), _rgb(static_cast<std::size_t>(width * height * 3)) {}

void PngImage::Set(int x, int y, std::uint8_t r, std::uint8_t g, std::uint8_t b) {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return;
  const std::size_t i = static_cast<std::size_t>((y * _width + x) * 3);
  _rgb[i] = r;
  _rgb[i + 1] = g;
  _rgb[i + 2] = b;
}

std::string PngImage::Encode() const {
  std::string raw;
  for (int y = 0; y < _height; ++y) {
    raw.push_back('\0');  // filter: none
    raw.append(reinterpret_cast<const char*>(&_rgb[static_cast<std::size_t>(y * _width * 3)]),
               static_cast<std::size_t>(_width * 3));
  }
  std::string zlib = "\x78\x01";
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const std::size_t size = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + size >= raw.size();
    zlib.push_back(last ? '\1' : '\0');
    zlib.push_back(static_cast<char>(size & 0xff));
    zlib.push_back(static_cast<char>(size >> 8));
    zlib.push_back(static_cast<char>(~size & 0xff));
    zlib.push_back(static_cast<char>((~size >> 8) & 0xff));
    zlib.append(raw, at, size);
    if (last) break;
  }
  Put32(zlib, (b << 16) | a);

  std::string png = "\x89PNG\r\n\x1a\n";
  std::string header;
  Put32(header, static_cast<std::uint32_t>(_width));
  Put32(header, static_cast<std::uint32_t>(_height));
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", zlib);
  Chunk(png, "IEND", "");
  return png;
}

PngImage PngImage::Avatar(const std::string& seed, int size) {
  const std::string hash = Crypto::Sha256Hex(seed);
  auto byte = [&](int i) { return static_cast<std::uint8_t>(std::stoi(hash.substr(static_cast<std::size_t>(i * 2), 2), nullptr, 16)); };
  const std::uint8_t r = 60 + byte(0) % 150, g = 60 + byte(1) % 150, b = 60 + byte(2) % 150;
  PngImage image(size, size);
  const int cx = size / 2, headY = size * 2 / 5, headR = size / 5, bodyY = size + size / 8, bodyR = size / 2;
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const int dx = x - cx;
      const bool head = dx * dx + (y - headY) * (y - headY) <= headR * headR;
      const bool body = dx * dx + (y - bodyY) * (y - bodyY) <= bodyR * bodyR;
      if (head || body) image.Set(x, y, 240, 240, 235);
      else image.Set(x, y, r, g, b);
    }
  }
  return image;
}

}  // namespace Server
