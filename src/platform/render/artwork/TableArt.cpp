/*
 * Paints each room's table and icon from scratch on a Painter, back to front, and returns a new
 * surface that the caller frees. Both pictures take their base colour from the same room shade,
 * then lighten or darken it for depth.
 */
#include "platform/render/artwork/TableArt.h"

#include <cmath>
#include <string>

#include "platform/render/artwork/Painter.h"
#include "platform/render/artwork/Palette.h"

namespace {

Color RoomColour(int room) {
  static const Color shades[] = {Palette::Felt,                 Color::FromBytes(24, 96, 120), Color::FromBytes(110, 30, 44),
                                 Color::FromBytes(64, 44, 118), Color::FromBytes(18, 70, 44),  Color::FromBytes(30, 60, 110),
                                 Color::FromBytes(120, 70, 20), Color::FromBytes(40, 40, 48)};
  // The second modulo brings negative numbers into range: -1 gives 7, while 9 wraps to 1.
  return shades[((room % 8) + 8) % 8];
}

}  // namespace

SDL_Surface* TableArt::Background(int room) {
  const float w = kBackgroundWidth, h = kBackgroundHeight;
  Painter p(kBackgroundWidth, kBackgroundHeight);
  Color felt = RoomColour(room);
  Color centre = Color::Lerp(felt, Color::white(), 0.16f);
  Color edge = Color::Lerp(felt, Color::black(), 0.55f);
  p.Fill(Painter::RoundedBox(p.Whole(), 0), [&](float x, float y) {
    // The falloff is an ellipse wider than the canvas. Midway down a side t is about 0.67, mixing
    // in 44% of the edge colour; at the corners it passes 1 and is capped.
    float dx = (x - w / 2) / (w * 0.75f), dy = (y - h / 2) / (h * 0.62f);
    float t = std::sqrt(dx * dx + dy * dy);
    return Color::Lerp(centre, edge, t > 1 ? 1 : t * t);
  });
  // Applied before the markings so that the lines stay smooth; the seed gives each room its own
  // pattern.
  p.Grain(0.05f, 7 + room);
  // The table's marking: a gold line round the playing field and a faint ring in the middle.
  p.Fill(Painter::Outline(Painter::RoundedBox({28, 150, w - 56, h - 300}, 120), 3), Palette::Gold.WithAlpha(0.35f));
  p.Fill(Painter::Outline(Painter::Ellipse({w / 2, h / 2}, {150, 110}), 2), Color::white().WithAlpha(0.12f));
  p.Text("ZARVENTO", 40, true, Color::white().WithAlpha(0.04f), {w / 2, h / 2});
  return p.ToSurface();
}

SDL_Surface* TableArt::RoomIcon(int room) {
  const float s = kIconSize;
  Painter p(kIconSize, kIconSize);
  Vector2 c{s / 2, s / 2};
  Color base = Color::Lerp(RoomColour(room), Color::white(), 0.12f);
  Color dark = Color::Lerp(base, Color::black(), 0.35f);
  // A casino chip: a soft shadow, the rim with eight cream inserts, a dashed inner ring and the
  // room's number on a cream face.
  for (int i = 6; i >= 1; --i) p.Fill(Painter::Circle({c.x, c.y + 6}, 118 + i), Color::black().WithAlpha(0.05f));
  // Hides the shadow discs except where they stick out, mostly below, since they sit 6 pixels
  // lower.
  p.Fill(Painter::Circle(c, 118), dark);
  // Raised by 3 with a radius 3 smaller, it meets the rim at the top and leaves 6 dark pixels at
  // the bottom, like a chip's thickness.
  p.Fill(Painter::Circle({c.x, c.y - 3}, 115), [&](float, float y) { return Color::Lerp(Color::Lerp(base, Color::white(), 0.15f), base, y / s); });
  for (int i = 0; i < 8; ++i) {
    // Steps of 45 degrees, started about half a step round so that no insert lies on an axis.
    float a = i * 3.14159265f / 4 + 0.39f;
    Vector2 u{std::cos(a), std::sin(a)};
    Vector2 at{c.x + u.x * 98, c.y - 3 + u.y * 98};
    // v is u turned a quarter, so each insert is 36 pixels across and runs from 81 to 115 along
    // the radius.
    Vector2 v{-u.y, u.x};
    p.Fill(Painter::Polygon({{at.x - v.x * 18 - u.x * 17, at.y - v.y * 18 - u.y * 17}, {at.x + v.x * 18 - u.x * 17, at.y + v.y * 18 - u.y * 17},
                             {at.x + v.x * 18 + u.x * 17, at.y + v.y * 18 + u.y * 17}, {at.x - v.x * 18 + u.x * 17, at.y - v.y * 18 + u.y * 17}}),
           Palette::Cream);
  }
  Vector2 face{c.x, c.y - 3};
  p.Fill(Painter::Circle(face, 76), dark);
  p.Fill(Painter::Circle(face, 72), Palette::Cream);
  for (int i = 0; i < 24; ++i) {
    float a = i * 3.14159265f / 12;
    // Each dash spans 0.13 of the 0.26 radian step; the round ends take up part of the remaining
    // gap.
    p.Fill(Painter::Capsule({face.x + std::cos(a) * 62, face.y + std::sin(a) * 62}, {face.x + std::cos(a + 0.13f) * 62, face.y + std::sin(a + 0.13f) * 62}, 3),
           base);
  }
  // Rooms count from 0, but the label starts at 1.
  p.Text(std::to_string(room + 1), 76, true, dark, face);
  return p.ToSurface();
}
