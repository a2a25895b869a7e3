/*
 * Paints square portraits by stacking filled shapes from back to front on a Painter canvas and
 * handing the result over as a surface. Stock derives its choices from the index by plain
 * arithmetic, so an index gives the same picture on every run, while Default passes fixed colours.
 * Both go through Figure, where a later fill covers an earlier one, so the order of the fills is
 * part of the drawing.
 */
#include "platform/render/artwork/AvatarArt.h"

#include <cmath>

#include "platform/render/artwork/Painter.h"

namespace {

// Converts hue, saturation and value to RGB by sixths of the colour circle; degrees must not be
// negative, since a negative h would fall into the first branch. Hue(137.5, 0.45, 0.78) gives h =
// 2.29, c = 0.351, x = 0.102 and m = 0.429, hence about (0.43, 0.78, 0.53), a green.
Color Hue(float degrees, float saturation, float value) {
  float h = std::fmod(degrees, 360.0f) / 60.0f;
  float c = value * saturation, x = c * (1 - std::fabs(std::fmod(h, 2.0f) - 1)), m = value - c;
  float r = 0, g = 0, b = 0;
  if (h < 1) r = c, g = x;
  else if (h < 2) r = x, g = c;
  else if (h < 3) g = c, b = x;
  else if (h < 4) g = x, b = c;
  else if (h < 5) r = x, b = c;
  else r = c, b = x;
  return {r + m, g + m, b + m, 1};
}

void Figure(Painter& p, Color ground, Color skin, Color hair, Color shirt, int hairStyle, bool glasses, bool face = true) {
  const float s = AvatarArt::kSize;
  p.Fill(Painter::RoundedBox(p.Whole(), 0), [&](float, float y) { return Color::Lerp(ground, Color::Lerp(ground, Color::black(), 0.3f), y / s); });
  Vector2 head{s / 2, s * 0.42f};
  // Long hair falls behind the shoulders; other styles sit on the head.
  if (hairStyle == 2) p.Fill(Painter::RoundedBox({head.x - 62, head.y - 50, 124, 150}, 50), hair);
  p.Fill(Painter::RoundedBox({s / 2 - 92, s * 0.72f, 184, 150}, 70), shirt);
  p.Fill(Painter::RoundedBox({head.x - 20, head.y + 30, 40, 40}, 10), Color::Lerp(skin, Color::black(), 0.12f));
  p.Fill(Painter::Ellipse(head, {50, 58}), skin);
  // The ellipse is a little larger than the head, and the box cuts it off at head.y - 22, which
  // makes the hairline. Style 0 matches none of the hair branches and stays bald.
  if (hairStyle == 1 || hairStyle == 2)
    p.Fill(Painter::Intersect(Painter::Ellipse({head.x, head.y - 6}, {54, 62}), Painter::RoundedBox({head.x - 60, head.y - 70, 120, 48}, 4)), hair);
  if (hairStyle == 3) {
    p.Fill(Painter::Circle({head.x, head.y - 66}, 24), hair);
    p.Fill(Painter::Intersect(Painter::Ellipse({head.x, head.y - 4}, {53, 60}), Painter::RoundedBox({head.x - 60, head.y - 70, 120, 40}, 4)), hair);
  }
  if (!face) return;
  Color eye = Color::FromBytes(40, 32, 28);
  // Rosy cheeks and raised brows: a friendly face.
  p.Fill(Painter::Ellipse({head.x - 30, head.y + 20}, {10, 7}), Color::FromBytes(240, 110, 110, 90));
  p.Fill(Painter::Ellipse({head.x + 30, head.y + 20}, {10, 7}), Color::FromBytes(240, 110, 110, 90));
  p.Fill(Painter::Capsule({head.x - 26, head.y - 14}, {head.x - 11, head.y - 17}, 2.6f), Color::Lerp(hair, eye, 0.4f));
  p.Fill(Painter::Capsule({head.x + 11, head.y - 17}, {head.x + 26, head.y - 14}, 2.6f), Color::Lerp(hair, eye, 0.4f));
  p.Fill(Painter::Circle({head.x - 18, head.y + 2}, 5.5f), eye);
  p.Fill(Painter::Circle({head.x + 18, head.y + 2}, 5.5f), eye);
  p.Fill(Painter::Circle({head.x - 16, head.y}, 1.8f), Color::white());
  p.Fill(Painter::Circle({head.x + 20, head.y}, 1.8f), Color::white());
  // The box keeps only the lowest part of the ring, from head.y + 22 down, which leaves a smile.
  p.Fill(Painter::Intersect(Painter::Outline(Painter::Circle({head.x, head.y + 12}, 22), 4), Painter::RoundedBox({head.x - 30, head.y + 22, 60, 20}, 1)),
         Color::FromBytes(150, 60, 50));
  if (glasses) {
    p.Fill(Painter::Outline(Painter::Circle({head.x - 18, head.y + 2}, 13), 3.5f), eye);
    p.Fill(Painter::Outline(Painter::Circle({head.x + 18, head.y + 2}, 13), 3.5f), eye);
    p.Fill(Painter::Capsule({head.x - 5, head.y}, {head.x + 5, head.y}, 1.8f), eye);
  }
}

}  // namespace

SDL_Surface* AvatarArt::Stock(int index) {
  if (index < 0 || index >= kStock) return nullptr;
  static const Color skins[] = {Color::FromBytes(241, 204, 170), Color::FromBytes(224, 172, 128), Color::FromBytes(176, 120, 84),
                                Color::FromBytes(120, 80, 56)};
  static const Color hairs[] = {Color::FromBytes(40, 28, 20), Color::FromBytes(110, 66, 30), Color::FromBytes(200, 160, 80),
                                Color::FromBytes(150, 150, 150), Color::FromBytes(160, 50, 30)};
  Painter p(kSize, kSize);
  // Steps of 137.5 degrees put neighbouring indices far apart in hue, and a hue returns only after
  // 144 steps, so no two stock grounds share one. The shirt takes the opposite hue.
  Color ground = Hue(index * 137.5f, 0.45f, 0.78f);
  Color shirt = Hue(index * 137.5f + 180, 0.6f, 0.55f);
  // The divisors differ so that the traits do not change in step: index 17 gets skin 1, hair
  // colour 4, style 0 and, as 17 % 7 is 3, glasses.
  Figure(p, ground, skins[index % 4], hairs[(index / 4) % 5], shirt, (index / 2) % 4, index % 7 == 3);
  return p.ToSurface();
}

SDL_Surface* AvatarArt::Default() {
  // A smiling guest in a gold shirt on the felt's teal: friendly, and unlike every stock picture.
  Painter p(kSize, kSize);
  Figure(p, Color::FromBytes(44, 132, 120), Color::FromBytes(236, 196, 160), Color::FromBytes(70, 46, 30), Color::FromBytes(230, 170, 50), 3,
         false);
  return p.ToSurface();
}
