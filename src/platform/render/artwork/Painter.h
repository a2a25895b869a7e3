#pragma once
// A small software painter for the generated artwork: shapes given as signed distance functions
// (negative inside, in pixels) are filled with one-pixel anti-aliasing and blended over what is
// there; text comes from DejaVu Sans. Pixels are straight-alpha RGBA, rows top to bottom
// (y grows downwards, as in picture files).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/scene/Color.h"
#include "platform/scene/Rect.h"
#include "platform/scene/Vector2.h"

struct SDL_Surface;

class Painter {
 public:
  using Sdf = std::function<float(float x, float y)>;
  using Paint = std::function<Color(float x, float y)>;

  Painter(int width, int height);

  int width() const { return _width; }
  int height() const { return _height; }

  void Clear(Color color);
  // Fills where sdf < 0 inside `bounds` (x, y: the upper-left corner) with the colour.
  void Fill(const Sdf& sdf, Rect bounds, Color color);
  void Fill(const Sdf& sdf, Rect bounds, const Paint& paint);
  void Fill(const Sdf& sdf, Color color) { Fill(sdf, Whole(), color); }
  void Fill(const Sdf& sdf, const Paint& paint) { Fill(sdf, Whole(), paint); }
  // Text centred on `centre`, optionally turned upside down; bold uses DejaVu Sans Bold.
  void Text(const std::string& utf8, int pixelSize, bool bold, Color color, Vector2 centre, bool upsideDown = false);
  // Multiplies every pixel's brightness by 1 ± amount with a fixed pseudo-random grain.
  void Grain(float amount, unsigned seed);
  // The straight-alpha colour at a pixel.
  Color At(int x, int y) const;
  void Blend(int x, int y, Color color);

  Rect Whole() const { return {0, 0, static_cast<float>(_width), static_cast<float>(_height)}; }
  // A new RGBA32 surface with these pixels; the caller frees it.
  SDL_Surface* ToSurface() const;

  // --- shapes (pixel coordinates, y down) -------------------------------------------------------
  static Sdf Circle(Vector2 centre, float radius);
  static Sdf Ellipse(Vector2 centre, Vector2 radii);
  static Sdf RoundedBox(Rect box, float radius);
  static Sdf Polygon(std::vector<Vector2> points);
  // A thick line with round ends.
  static Sdf Capsule(Vector2 a, Vector2 b, float radius);
  static Sdf Union(Sdf a, Sdf b);
  static Sdf Subtract(Sdf from, Sdf cut);
  static Sdf Intersect(Sdf a, Sdf b);
  // The band within `width` of the shape's edge.
  static Sdf Outline(Sdf shape, float width);
  // The shape drawn in a box of `size` pixels centred on `centre` from unit coordinates
  // (-0.5..0.5), optionally turned upside down.
  static Sdf Placed(const Sdf& unitShape, Vector2 centre, float size, bool upsideDown = false);

 private:
  int _width;
  int _height;
  std::vector<float> _pixels;  // RGBA, 0..1
};
