/*
 * Keeps a picture as float RGBA and draws on it in call order, each layer composited over what is
 * already there. Shapes arrive as distance functions and text as a rendered glyph mask; both
 * become a coverage per pixel that scales the colour's alpha before Blend mixes it in. Clear and
 * Grain rewrite the stored pixels directly, so Grain touches just what was painted before it.
 * ToSurface finally rounds the floats to bytes. The shape builders return closures holding their
 * own copies of points and inner shapes, so they can be nested and outlive their arguments.
 */
#include "platform/render/artwork/Painter.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

#include "platform/render/SdlRenderer.h"

namespace {

float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }

// The artwork's fonts, opened once a size and closed when the program ends.
struct ArtFonts {
  // Keyed by pixel size and boldness. A font that failed to open is kept as null, so the failure
  // is remembered rather than tried again.
  std::map<std::pair<int, bool>, TTF_Font*> fonts;
  ~ArtFonts() {
    if (!TTF_WasInit()) return;  // closed with the library already
    for (auto& [key, font] : fonts)
      if (font) TTF_CloseFont(font);
  }
};

TTF_Font* ArtFont(int pixelSize, bool bold) {
  static ArtFonts open;
  if (!TTF_WasInit() && TTF_Init() != 0) return nullptr;
  auto key = std::make_pair(pixelSize, bold);
  auto it = open.fonts.find(key);
  if (it != open.fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(bold ? SdlRenderer::kBoldFont : SdlRenderer::kFont, pixelSize);
  open.fonts[key] = font;
  return font;
}

}  // namespace

// The buffer starts as transparent black. Widening to size_t before multiplying keeps the product
// out of int range limits, and _pixels relies on the two sizes being declared, and so set, before
// it.
Painter::Painter(int width, int height)
    : _width(std::max(1, width)), _height(std::max(1, height)), _pixels(static_cast<size_t>(_width) * _height * 4, 0.0f) {}

void Painter::Clear(Color c) {
  for (size_t i = 0; i < _pixels.size(); i += 4) {
    _pixels[i] = c.r;
    _pixels[i + 1] = c.g;
    _pixels[i + 2] = c.b;
    _pixels[i + 3] = c.a;
  }
}

Color Painter::At(int x, int y) const {
  if (x < 0 || y < 0 || x >= _width || y >= _height) return Color::clear();
  const float* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
  return {p[0], p[1], p[2], p[3]};
}

void Painter::Blend(int x, int y, Color c) {
  // Pixels off the canvas are dropped here, which lets Text run over an edge without clipping of
  // its own.
  if (x < 0 || y < 0 || x >= _width || y >= _height || c.a <= 0) return;
  float* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
  // Source-over for straight alpha: the colour sum is divided by the new alpha. White at 0.5 over
  // a clear pixel gives alpha 0.5 and stays full white; over opaque black it gives alpha 1 and
  // grey 0.5.
  float sa = Clamp01(c.a), da = p[3];
  float outA = sa + da * (1 - sa);
  if (outA <= 0) return;
  p[0] = (c.r * sa + p[0] * da * (1 - sa)) / outA;
  p[1] = (c.g * sa + p[1] * da * (1 - sa)) / outA;
  p[2] = (c.b * sa + p[2] * da * (1 - sa)) / outA;
  p[3] = outA;
}

void Painter::Fill(const Sdf& sdf, Rect bounds, Color color) {
  Fill(sdf, bounds, [color](float, float) { return color; });
}

void Painter::Fill(const Sdf& sdf, Rect bounds, const Paint& paint) {
  // Rounding outwards keeps pixels that the bounds only partly cover; x1 and y1 are exclusive.
  int x0 = std::max(0, static_cast<int>(std::floor(bounds.xMin())));
  int y0 = std::max(0, static_cast<int>(std::floor(bounds.yMin())));
  int x1 = std::min(_width, static_cast<int>(std::ceil(bounds.xMax())));
  int y1 = std::min(_height, static_cast<int>(std::ceil(bounds.yMax())));
  // Blocks far outside the shape are skipped and blocks deep inside need no per-pixel distance:
  // the shapes' distances never overstate how far the edge is.
  constexpr int kBlock = 8;
  // Half a block's diagonal plus the half pixel of the edge ramp, about 6.16. Beyond it, no pixel
  // centre in the block can be within 0.5 of the edge, so one sample settles the whole block.
  const float reach = kBlock * 0.7072f + 0.5f;
  for (int by = y0; by < y1; by += kBlock)
    for (int bx = x0; bx < x1; bx += kBlock) {
      int ex = std::min(bx + kBlock, x1), ey = std::min(by + kBlock, y1);
      float d = sdf((bx + ex) / 2.0f, (by + ey) / 2.0f);
      if (d > reach) continue;
      bool inside = d < -reach;
      for (int y = by; y < ey; ++y)
        for (int x = bx; x < ex; ++x) {
          float px = x + 0.5f, py = y + 0.5f;
          // The edge ramp is one pixel wide: distance -0.5 gives 1, 0 gives 0.5, 0.2 gives 0.3 and
          // 0.5 gives 0.
          float coverage = inside ? 1.0f : Clamp01(0.5f - sdf(px, py));
          if (coverage <= 0) continue;
          Color c = paint(px, py);
          Blend(x, y, c.WithAlpha(c.a * coverage));
        }
    }
}

void Painter::Text(const std::string& utf8, int pixelSize, bool bold, Color color, Vector2 centre, bool upsideDown) {
  TTF_Font* font = ArtFont(pixelSize, bold);
  if (!font || utf8.empty()) return;
  // Rendered in white because only the alpha is read; the wanted colour is applied in Blend.
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (!rendered) return;
  // RGBA32 puts alpha in the fourth byte on either byte order, which alphaAt depends on.
  SDL_Surface* text = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(rendered);
  if (!text) return;
  // Centre on the ink, not the line box: the ascent leaves room above capitals.
  int minX = text->w, minY = text->h, maxX = -1, maxY = -1;
  auto alphaAt = [text](int x, int y) {
    return static_cast<const uint8_t*>(text->pixels)[y * text->pitch + x * 4 + 3];
  };
  for (int y = 0; y < text->h; ++y)
    for (int x = 0; x < text->w; ++x)
      if (alphaAt(x, y) > 8) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  // maxX is still -1 when nothing was inked, as with a string of spaces.
  if (maxX >= 0) {
    // The +1 counts the last pixel's full width: ink in columns 3 to 6 has its middle at 5.
    float inkCx = (minX + maxX + 1) / 2.0f, inkCy = (minY + maxY + 1) / 2.0f;
    for (int y = minY; y <= maxY; ++y)
      for (int x = minX; x <= maxX; ++x) {
        float a = alphaAt(x, y) / 255.0f;
        if (a <= 0) continue;
        float dx = x + 0.5f - inkCx, dy = y + 0.5f - inkCy;
        // Negating both offsets is a half turn, not a mirror image, so the glyphs stay readable
        // from the other side.
        if (upsideDown) {
          dx = -dx;
          dy = -dy;
        }
        Blend(static_cast<int>(std::floor(centre.x + dx)), static_cast<int>(std::floor(centre.y + dy)),
              color.WithAlpha(color.a * a));
      }
  }
  SDL_FreeSurface(text);
}

void Painter::Grain(float amount, unsigned seed) {
  // The +1 keeps seed 0 from giving a zero state, which the shifts below could never leave.
  unsigned state = seed * 2654435761u + 1;
  for (size_t i = 0; i < _pixels.size(); i += 4) {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // The low 16 bits map to -1..1, so amount 0.05 gives a factor from 0.95 to 1.05. One factor
    // serves all three channels, and alpha is left alone.
    float k = 1 + amount * ((state & 0xFFFF) / 32767.5f - 1);
    for (int c = 0; c < 3; ++c) _pixels[i + c] = Clamp01(_pixels[i + c] * k);
  }
}

SDL_Surface* Painter::ToSurface() const {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, _width, _height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) return nullptr;
  for (int y = 0; y < _height; ++y) {
    // Rows are stepped by pitch, since a surface may pad them.
    auto* row = static_cast<uint8_t*>(surface->pixels) + y * surface->pitch;
    for (int x = 0; x < _width; ++x) {
      const float* p = &_pixels[(static_cast<size_t>(y) * _width + x) * 4];
      for (int c = 0; c < 4; ++c) row[x * 4 + c] = static_cast<uint8_t>(std::lround(Clamp01(p[c]) * 255));
    }
  }
  return surface;
}

// --- shapes -----------------------------------------------------------------------------------

Painter::Sdf Painter::Circle(Vector2 c, float r) {
  return [c, r](float x, float y) { return std::hypot(x - c.x, y - c.y) - r; };
}

Painter::Sdf Painter::Ellipse(Vector2 c, Vector2 radii) {
  // Scaled distance: exact enough for anti-aliasing of gentle ellipses.
  float k = std::min(radii.x, radii.y);
  // Scaling by the smaller radius understates distance along the longer axis, which Fill's block
  // test tolerates; the edge is merely a little softer there.
  return [c, radii, k](float x, float y) {
    float dx = (x - c.x) / radii.x, dy = (y - c.y) / radii.y;
    return (std::sqrt(dx * dx + dy * dy) - 1) * k;
  };
}

Painter::Sdf Painter::RoundedBox(Rect box, float r) {
  Vector2 c = box.center();
  // The box is shrunk by r and the distance to it reduced by r again, which rounds the corners.
  // For 100 wide and r 10, half.x is 40; a point 50 from the centre has qx 10, so the result is 0.
  Vector2 half{box.width / 2 - r, box.height / 2 - r};
  return [c, half, r](float x, float y) {
    float qx = std::fabs(x - c.x) - half.x, qy = std::fabs(y - c.y) - half.y;
    float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - r;
  };
}

Painter::Sdf Painter::Polygon(std::vector<Vector2> v) {
  return [v = std::move(v)](float x, float y) {
    // Fewer than three points enclose nothing, so the huge distance makes Fill skip every block.
    if (v.size() < 3) return 1e9f;
    float d = 1e30f, s = 1;
    // j trails i by one, so the first pass handles the closing edge.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i, ++i) {
      Vector2 e = v[j] - v[i];
      Vector2 w{x - v[i].x, y - v[i].y};
      float len2 = e.x * e.x + e.y * e.y;
      // Nearest point on the edge, held between its ends; a zero-length edge would otherwise
      // divide by zero.
      float t = len2 > 0 ? std::clamp((w.x * e.x + w.y * e.y) / len2, 0.0f, 1.0f) : 0.0f;
      Vector2 b{w.x - e.x * t, w.y - e.y * t};
      d = std::min(d, b.x * b.x + b.y * b.y);
      bool c1 = y >= v[i].y, c2 = y < v[j].y, c3 = e.x * w.y > e.y * w.x;
      // Each edge crossed by a horizontal ray flips the sign, so an odd count means inside,
      // whichever way the points wind. Pairing >= with < counts a shared corner once.
      if ((c1 && c2 && c3) || (!c1 && !c2 && !c3)) s = -s;
    }
    return s * std::sqrt(d);
  };
}

Painter::Sdf Painter::Capsule(Vector2 a, Vector2 b, float r) {
  return [a, b, r](float x, float y) {
    Vector2 pa{x - a.x, y - a.y}, ba = b - a;
    float len2 = ba.x * ba.x + ba.y * ba.y;
    // When a and b coincide, h is 0 and the capsule becomes a circle.
    float h = len2 > 0 ? std::clamp((pa.x * ba.x + pa.y * ba.y) / len2, 0.0f, 1.0f) : 0.0f;
    return std::hypot(pa.x - ba.x * h, pa.y - ba.y * h) - r;
  };
}

Painter::Sdf Painter::Union(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Painter::Sdf Painter::Subtract(Sdf from, Sdf cut) {
  // Negating the cut swaps its inside and outside; the larger distance then keeps only points in
  // the first shape and out of the second.
  return [from = std::move(from), cut = std::move(cut)](float x, float y) { return std::max(from(x, y), -cut(x, y)); };
}

Painter::Sdf Painter::Intersect(Sdf a, Sdf b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), b(x, y)); };
}

Painter::Sdf Painter::Outline(Sdf shape, float width) {
  // The band is centred on the edge: width 3 reaches 1.5 pixels to either side.
  return [shape = std::move(shape), width](float x, float y) { return std::fabs(shape(x, y)) - width / 2; };
}

Painter::Sdf Painter::Placed(const Sdf& unit, Vector2 c, float size, bool upsideDown) {
  return [unit, c, size, upsideDown](float x, float y) {
    float u = (x - c.x) / size, v = (y - c.y) / size;
    if (upsideDown) {
      u = -u;
      v = -v;
    }
    // Scaled back to pixels, which Fill's ramp and block test expect: at size 40, a unit distance
    // of -0.1 becomes -4.
    return unit(u, v) * size;
  };
}
