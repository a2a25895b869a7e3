/*
 * Paints small RGB pictures and encodes them as PNG. Avatar turns a seed into one of fifty
 * designs, then colours every pixel by layering shapes described as signed distances, and stores
 * it through Set. Encode later wraps the pixel rows in an uncompressed zlib stream and frames that
 * stream as PNG chunks, each with its own checksum.
 */
#include "web/PngImage.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "core/Crypto.h"

namespace Server {

namespace {
// The usual PNG CRC-32, taken from offset `from` to the end of data. The table is built once, on
// first use.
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

// Most significant byte first, as PNG and the zlib checksum need: 200 becomes 00 00 00 C8.
void Put32(std::string& out, std::uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>((v >> shift) & 0xff));
}

// The length counts the data alone, while the CRC also covers the type, so `start` is taken after
// the length is written.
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
  // Points outside the picture are dropped, so shapes may run over the edge.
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
  // The Adler-32 sums run over the uncompressed bytes, filter bytes included, and close the stream
  // after the last block.
  std::uint32_t a = 1, b = 0;
  for (unsigned char c : raw) {
    a = (a + c) % 65521;
    b = (b + a) % 65521;
  }
  // A stored block has a 16-bit length, so it holds at most 65535 bytes. A 200 × 200 picture has
  // 200 × 601 = 120200 raw bytes and makes blocks of 65535 and 54665. The `at == 0` test still
  // writes one final block when there are no rows.
  for (std::size_t at = 0; at < raw.size() || at == 0; at += 65535) {
    const std::size_t size = std::min<std::size_t>(65535, raw.size() - at);
    const bool last = at + size >= raw.size();
    zlib.push_back(last ? '\1' : '\0');
    zlib.push_back(static_cast<char>(size & 0xff));
    zlib.push_back(static_cast<char>(size >> 8));
    // The length is repeated with its bits inverted, which decoders check.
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
  // The explicit length keeps the zero bytes; without it the string would end at the first one.
  header += std::string("\x08\x02\x00\x00\x00", 5);  // 8-bit RGB
  Chunk(png, "IHDR", header);
  Chunk(png, "IDAT", zlib);
  Chunk(png, "IEND", "");
  return png;
}

namespace {

struct Rgb {
  float r, g, b;
};

// HSV to RGB for angles from 0 up; fmod wraps full turns. For 137.5° at 0.45 and 0.78, h is about
// 2.29, c is 0.351 and m is 0.429, so green is 0.78, blue about 0.53 and red 0.429.
Rgb Hue(float degrees, float saturation, float value) {
  float h = std::fmod(degrees, 360.0f) / 60.0f;
  float c = value * saturation, x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1)), m = value - c;
  float r = 0, g = 0, b = 0;
  if (h < 1) r = c, g = x;
  else if (h < 2) r = x, g = c;
  else if (h < 3) g = c, b = x;
  else if (h < 4) g = x, b = c;
  else if (h < 5) r = x, b = c;
  else r = c, b = x;
  return {r + m, g + m, b + m};
}

Rgb Bytes(int r, int g, int b) { return {r / 255.0f, g / 255.0f, b / 255.0f}; }
Rgb Mix(Rgb a, Rgb b, float t) { return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t}; }

// Signed distances in the 256-unit picture (negative inside).
float Ellipse(float x, float y, float cx, float cy, float rx, float ry) {
  float dx = (x - cx) / rx, dy = (y - cy) / ry;
  // Exact for circles; for other ellipses the edge is right but distances away from it are
  // approximate.
  return (std::sqrt(dx * dx + dy * dy) - 1) * std::min(rx, ry);
}
float Box(float x, float y, float x0, float y0, float w, float h, float radius) {
  float qx = std::fabs(x - (x0 + w / 2)) - (w / 2 - radius), qy = std::fabs(y - (y0 + h / 2)) - (h / 2 - radius);
  return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
}

}  // namespace

// The stock pictures' design (the client draws the same fifty, PP/0..PP/49, with its own
// artwork code): index k picks the ground's hue (k × 137.5°), the skin (k mod 4), the hair's colour
// ((k / 4) mod 5) and style ((k / 2) mod 4) and glasses (k mod 7 = 3). A bot's picture ("botK")
// is stock picture K; any other seed picks one of the fifty from its hash.
PngImage PngImage::Avatar(const std::string& seed, int size) {
  int index = -1;
  // At most two digits are accepted, which keeps stoi in range. "bot7" gives 7, while "bot50"
  // parses but falls through to the hash below.
  if (seed.size() > 3 && seed.size() <= 5 && seed.compare(0, 3, "bot") == 0 &&
      std::all_of(seed.begin() + 3, seed.end(), [](char c) { return c >= '0' && c <= '9'; }))
    index = std::stoi(seed.substr(3));
  if (index < 0 || index >= 50) {
    const std::string hash = Crypto::Sha256Hex(seed);
    index = std::stoi(hash.substr(0, 4), nullptr, 16) % 50;
  }
  static const Rgb skins[] = {Bytes(241, 204, 170), Bytes(224, 172, 128), Bytes(176, 120, 84), Bytes(120, 80, 56)};
  static const Rgb hairs[] = {Bytes(40, 28, 20), Bytes(110, 66, 30), Bytes(200, 160, 80), Bytes(150, 150, 150), Bytes(160, 50, 30)};
  const Rgb ground = Hue(index * 137.5f, 0.45f, 0.78f), shirt = Hue(index * 137.5f + 180, 0.6f, 0.55f);
  const Rgb skin = skins[index % 4], hair = hairs[(index / 4) % 5], eye = Bytes(40, 32, 28);
  const int style = (index / 2) % 4;
  const bool glasses = index % 7 == 3;
  const float hx = 128, hy = 256 * 0.42f;

  PngImage image(size, size);
  // Picture units per pixel: 5.12 at size 50 and 1.28 at size 200. The shapes are written in units
  // and so scale with the size.
  const float k = 256.0f / static_cast<float>(size);
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      float x = (px + 0.5f) * k, y = (py + 0.5f) * k;
      Rgb c = Mix(ground, Bytes(0, 0, 0), 0.3f * y / 256);
      auto paint = [&](float d, Rgb colour, float alpha = 1) {
        // Softens edges over one pixel: a centre on the edge (d = 0) is half covered, and one half
        // a pixel inside is fully covered.
        float cover = std::clamp(0.5f - d / k, 0.0f, 1.0f) * alpha;
        if (cover > 0) c = Mix(c, colour, cover);
      };
      // Later layers cover earlier ones, so long hair goes first, behind the shirt, neck and face.
      if (style == 2) paint(Box(x, y, hx - 62, hy - 50, 124, 150, 50), hair);
      paint(Box(x, y, 128 - 92, 256 * 0.72f, 184, 150, 70), shirt);
      paint(Box(x, y, hx - 20, hy + 30, 40, 40, 10), Mix(skin, Bytes(0, 0, 0), 0.12f));
      paint(Ellipse(x, y, hx, hy, 50, 58), skin);
      // The larger of two distances is the overlap of the shapes. The box ends at hy - 22, so the
      // hair stops above the eyes.
      if (style == 1 || style == 2)
        paint(std::max(Ellipse(x, y, hx, hy - 6, 54, 62), Box(x, y, hx - 60, hy - 70, 120, 48, 4)), hair);
      if (style == 3) {
        paint(Ellipse(x, y, hx, hy - 66, 24, 24), hair);
        paint(std::max(Ellipse(x, y, hx, hy - 4, 53, 60), Box(x, y, hx - 60, hy - 70, 120, 40, 4)), hair);
      }
      paint(Ellipse(x, y, hx - 30, hy + 20, 10, 7), Bytes(240, 110, 110), 0.35f);
      paint(Ellipse(x, y, hx + 30, hy + 20, 10, 7), Bytes(240, 110, 110), 0.35f);
      paint(Ellipse(x, y, hx - 18, hy + 2, 5.5f, 5.5f), eye);
      paint(Ellipse(x, y, hx + 18, hy + 2, 5.5f, 5.5f), eye);
      // The smile: the lower part of a ring.
      paint(std::max(std::fabs(Ellipse(x, y, hx, hy + 12, 22, 22)) - 2, Box(x, y, hx - 30, hy + 22, 60, 20, 1)), Bytes(150, 60, 50));
      if (glasses) {
        // The absolute distance less 1.75 turns the circle's outline into a ring 3.5 units wide.
        paint(std::fabs(Ellipse(x, y, hx - 18, hy + 2, 13, 13)) - 1.75f, eye);
        paint(std::fabs(Ellipse(x, y, hx + 18, hy + 2, 13, 13)) - 1.75f, eye);
      }
      auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
      image.Set(px, py, byte(c.r), byte(c.g), byte(c.b));
    }
  return image;
}

}  // namespace Server
