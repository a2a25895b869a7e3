/*
 * Draws the decorations and interface pictures from signed-distance shapes, whose value is
 * negative inside and grows with the distance outside. The public methods set up a Painter canvas,
 * fill shapes from back to front and return a surface; the banners, buttons and panels share
 * helpers that take only text or colours. Icon and UiPiece choose a drawing by name, but differ on
 * an unknown one: Icon returns an empty picture, UiPiece null. Positions are mostly fixed pixel
 * numbers tied to the canvas size, so a canvas cannot be resized alone.
 */
#include "platform/render/artwork/DecorArt.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "platform/render/artwork/Painter.h"
#include "platform/render/artwork/Palette.h"

namespace {

constexpr float kPi = 3.14159265f;

SDL_Surface* Banner(const char* text, Color top, Color bottom) {
  // These must equal the canvas size passed to the Painter below, since the right-hand tail is
  // mirrored from w.
  const float w = 800, h = 260;
  Painter p(800, 260);
  Color tail = Color::Lerp(bottom, Color::black(), 0.35f);
  // The tails go first: they reach in to x = 150 while the body starts at 100, so the body covers
  // their inner ends and they seem to come from behind it.
  p.Fill(Painter::Polygon({{20, 90}, {150, 90}, {150, 220}, {20, 220}, {70, 155}}), tail);
  p.Fill(Painter::Polygon({{w - 20, 90}, {w - 150, 90}, {w - 150, 220}, {w - 20, 220}, {w - 70, 155}}), tail);
  Rect body{100, 50, w - 200, 150};
  p.Fill(Painter::RoundedBox({body.x, body.y + 8, body.width, body.height}, 24), Palette::Shadow);
  p.Fill(Painter::RoundedBox(body, 24), [&](float, float y) { return Color::Lerp(top, bottom, (y - body.y) / body.height); });
  p.Fill(Painter::Outline(Painter::RoundedBox({body.x + 8, body.y + 8, body.width - 16, body.height - 16}, 18), 4), Palette::Gold);
  Vector2 c{w / 2, h / 2 - 6};
  p.Text(text, 96, true, Color::FromBytes(60, 30, 0, 180), {c.x + 4, c.y + 5});
  p.Text(text, 96, true, Palette::Gold, c);
  return p.ToSurface();
}

Painter::Sdf Star(Vector2 c, float outer, float inner) {
  std::vector<Vector2> points;
  for (int i = 0; i < 10; ++i) {
    // Ten points, 36 degrees apart, alternate between the outer and inner radius. Starting at -90
    // degrees puts the first tip straight up, as y grows downwards.
    float a = -kPi / 2 + i * kPi / 5;
    float r = i % 2 ? inner : outer;
    points.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return Painter::Polygon(points);
}

// A shadow under `box`: dark at the box's edge, fading out over `blur` pixels.
void SoftShadow(Painter& p, Rect box, float radius, float blur, float offsetY, float alpha) {
  Rect moved{box.x, box.y + offsetY, box.width, box.height};
  Painter::Sdf shape = Painter::RoundedBox(moved, radius);
  // Subtracting blur grows the shape by that many pixels, and the colour fades across the added
  // band. With alpha 0.45 and blur 8, a pixel 4 outside the box gets 0.45 * 0.25 = 0.11. Inside,
  // the shadow is at full strength, so the caller must paint its box over it. blur must be above
  // zero, as it divides.
  p.Fill([shape, blur](float x, float y) { return shape(x, y) - blur; }, [shape, blur, alpha](float x, float y) {
    float t = std::clamp(shape(x, y) / blur, 0.0f, 1.0f);
    return Color::black().WithAlpha(alpha * (1 - t) * (1 - t));
  });
}

// A button face, 128×128 (nine-sliced, border 44): a rounded box with a soft shadow, a top
// highlight and a darker lip along its lower edge.
SDL_Surface* Button(Color top, Color bottom) {
  Painter p(128, 128);
  Rect face{4, 3, 120, 115};
  SoftShadow(p, face, 30, 8, 4, 0.45f);
  Color lip = Color::Lerp(bottom, Color::black(), 0.35f);
  p.Fill(Painter::RoundedBox(face, 30), lip);
  // The body is 7 pixels shorter than the face, so a strip of the darker lip stays visible below
  // it.
  Rect body{face.x, face.y, face.width, face.height - 7};
  p.Fill(Painter::RoundedBox(body, 30), [&](float, float y) { return Color::Lerp(top, bottom, std::clamp((y - body.y) / body.height, 0.0f, 1.0f)); });
  // The highlight is cut to the body, so it cannot spill over the rounded corners.
  p.Fill(Painter::Intersect(Painter::RoundedBox({body.x + 6, body.y + 4, body.width - 12, 40}, 24), Painter::RoundedBox(body, 30)),
         Color::white().WithAlpha(0.16f));
  p.Fill(Painter::Outline(Painter::RoundedBox(body, 30), 2), Color::Lerp(top, Color::white(), 0.35f).WithAlpha(0.5f));
  return p.ToSurface();
}

// A panel, 128×128 (nine-sliced, border 48): a rounded box with a soft shadow, a gradient from
// top to bottom and a faint gold edge.
SDL_Surface* PanelPiece(Color top, Color bottom, float edge) {
  Painter p(128, 128);
  // Box and radius are tied to the border of 48: the corner curves end at x = 42 and y = 40, and
  // the lower ones begin at y = 80, exactly 128 - 48. A larger radius would put part of a curve in
  // the stretched middle.
  Rect box{8, 6, 112, 108};
  SoftShadow(p, box, 34, 10, 5, 0.5f);
  p.Fill(Painter::RoundedBox(box, 34), [&](float, float y) { return Color::Lerp(top, bottom, std::clamp((y - box.y) / box.height, 0.0f, 1.0f)); });
  p.Fill(Painter::Outline(Painter::RoundedBox({box.x + 1, box.y + 1, box.width - 2, box.height - 2}, 33), 2), Palette::Gold.WithAlpha(edge));
  p.Fill(Painter::Intersect(Painter::RoundedBox({box.x + 20, box.y + 1.5f, box.width - 40, 2}, 1), Painter::RoundedBox(box, 34)),
         Color::white().WithAlpha(0.25f));
  return p.ToSurface();
}

// A glowing rounded ring, 128×128 (nine-sliced, border 48), white so that a tint colours it.
SDL_Surface* GlowRing() {
  Painter p(128, 128);
  // The ring lies 14 pixels in from the canvas edge and the glow reaches 14 pixels out, so it
  // fades to nothing just where the picture ends.
  Painter::Sdf ring = Painter::RoundedBox({14, 14, 100, 100}, 28);
  p.Fill([ring](float x, float y) { return std::fabs(ring(x, y)) - 14; }, [ring](float x, float y) {
    float d = std::fabs(ring(x, y));
    float t = std::clamp(d / 14, 0.0f, 1.0f);
    // The alpha drops from 1 to about 0.43 at 3 pixels, which keeps a crisp line inside the soft
    // glow.
    return Color::white().WithAlpha(d < 3 ? 1.0f : 0.7f * (1 - t) * (1 - t));
  });
  return p.ToSurface();
}

// The screens' backdrop, drawn stretched over the whole screen: the felt's green lit in the
// middle and darker towards the edges, with a faint diamond lattice.
SDL_Surface* Backdrop() {
  const float w = 270, h = 480;
  Painter p(270, 480);
  Color centre = Color::Lerp(Palette::Surface, Color::white(), 0.08f), edge = Palette::Ink;
  p.Fill(Painter::RoundedBox(p.Whole(), 0), [&](float x, float y) {
    // The distance is measured from a point slightly above the middle, with separate scales for
    // width and height, so the light is an oval. Squaring t keeps the centre evenly lit: the top
    // left corner has t = 0.9 and takes about 80% of the edge colour.
    float dx = (x - w / 2) / (w * 0.8f), dy = (y - h * 0.45f) / (h * 0.7f);
    float t = std::min(1.0f, std::sqrt(dx * dx + dy * dy));
    return Color::Lerp(centre, edge, t * t);
  });
  Painter::Sdf lattice = [](float x, float y) {
    // Adding 1000 keeps x - y + 1000 positive over the whole canvas, so fabs does not mirror the
    // pattern along a diagonal.
    float a = std::fmod(std::fabs(x + y), 36.0f), b = std::fmod(std::fabs(x - y + 1000), 36.0f);
    // Lines run where either remainder is 18. The factor 0.7071 turns the difference along an axis
    // into the distance across the diagonal, and 0.5 is half the line's width.
    return std::min(std::fabs(a - 18), std::fabs(b - 18)) * 0.7071f - 0.5f;
  };
  p.Fill(lattice, Color::white().WithAlpha(0.025f));
  p.Grain(0.03f, 11);
  return p.ToSurface();
}

// --- icons: 128×128, cream so that a tint can colour them --------------------------------------

Painter::Sdf Speaker() {
  return Painter::Union(Painter::RoundedBox({18, 48, 24, 32}, 4), Painter::Polygon({{36, 50}, {66, 24}, {66, 104}, {36, 78}}));
}

// The arc of a circle's outline right of its centre, within `half` degrees of the horizontal.
Painter::Sdf ArcRight(Vector2 c, float r, float width, float half) {
  // The wedge is a triangle reaching 200 pixels to the right, with k as its slope; half must stay
  // below 90 degrees, where the tangent breaks down.
  float k = std::tan(half * kPi / 180);
  return Painter::Intersect(Painter::Outline(Painter::Circle(c, r), width),
                            Painter::Polygon({{c.x, c.y}, {c.x + 200, c.y - 200 * k}, {c.x + 200, c.y + 200 * k}}));
}

Painter::Sdf IconShape(const std::string& kind) {
  if (kind == "sound_on")
    return Painter::Union(Speaker(), Painter::Union(ArcRight({66, 64}, 20, 8, 50), ArcRight({66, 64}, 40, 8, 50)));
  if (kind == "sound_off")
    return Painter::Union(Speaker(), Painter::Union(Painter::Capsule({80, 46}, {112, 82}, 5), Painter::Capsule({80, 82}, {112, 46}, 5)));
  if (kind == "chat") {
    Painter::Sdf bubble = Painter::Union(Painter::RoundedBox({12, 18, 104, 76}, 26), Painter::Polygon({{30, 84}, {58, 84}, {24, 114}}));
    for (int i = 0; i < 3; ++i) bubble = Painter::Subtract(bubble, Painter::Circle({40 + i * 24.0f, 56}, 8));
    return bubble;
  }
  if (kind == "store") {
    Painter::Sdf bag = Painter::Polygon({{22, 46}, {106, 46}, {98, 112}, {30, 112}});
    // The circle is centred on the bag's top edge at y = 46 and the box keeps only what lies above
    // it, leaving a handle's arch.
    Painter::Sdf handle = Painter::Intersect(Painter::Outline(Painter::Circle({64, 46}, 24), 8), Painter::RoundedBox({30, 10, 68, 36}, 1));
    return Painter::Union(Painter::Subtract(bag, Painter::Circle({64, 80}, 9)), handle);
  }
  if (kind == "settings") {
    Painter::Sdf gear = Painter::Circle({64, 64}, 36);
    for (int i = 0; i < 8; ++i) {
      float a = i * kPi / 4;
      // Teeth start at radius 30, inside the disc of 36, so they join it without a gap. The hub is
      // cut out after them, so that no tooth can fill it.
      gear = Painter::Union(gear, Painter::Capsule({64 + std::cos(a) * 30, 64 + std::sin(a) * 30}, {64 + std::cos(a) * 48, 64 + std::sin(a) * 48}, 10));
    }
    return Painter::Subtract(gear, Painter::Circle({64, 64}, 16));
  }
  if (kind == "friends") {
    auto person = [](float x, float y, float s) {
      return Painter::Union(Painter::Circle({x, y - 22 * s}, 17 * s),
                            Painter::Intersect(Painter::Ellipse({x, y + 34 * s}, {32 * s, 36 * s}), Painter::RoundedBox({x - 40 * s, y, 80 * s, 34 * s}, 1)));
    };
    Painter::Sdf back = person(84, 56, 0.85f), front = person(50, 66, 1);
    // The front person's outline, enlarged by a few pixels (head 17 to 22), is cut from the one
    // behind, so a gap separates them in a single-colour glyph. These numbers repeat the front
    // figure's position and must move with it.
    return Painter::Union(Painter::Subtract(back, Painter::Union(Painter::Circle({50, 44}, 22), Painter::Ellipse({50, 100}, {38, 40}))), front);
  }
  if (kind == "leaderboard") {
    // The three bars share a baseline at y = 114 (70 + 44, 50 + 64, 82 + 32).
    Painter::Sdf bars = Painter::Union(Painter::RoundedBox({16, 70, 30, 44}, 4),
                                       Painter::Union(Painter::RoundedBox({49, 50, 30, 64}, 4), Painter::RoundedBox({82, 82, 30, 32}, 4)));
    return Painter::Union(bars, Star({64, 26}, 20, 9));
  }
  // A huge distance everywhere means outside, so an unknown kind fills no pixel.
  return [](float, float) { return 1e9f; };
}

}  // namespace

SDL_Surface* DecorArt::Icon(const char* kind) {
  Painter::Sdf shape = IconShape(kind);
  Painter p(128, 128);
  // A soft dark rim lets the cream glyph read on light and dark buttons alike.
  p.Fill([shape](float x, float y) { return shape(x, y) - 4; }, Color::black().WithAlpha(0.25f));
  p.Fill(shape, Palette::Cream);
  return p.ToSurface();
}

// Each name here has a branch in IconShape; one added without a branch there would yield a blank
// icon.
const char* const DecorArt::kIcons[] = {"sound_on", "sound_off", "chat", "store", "settings", "friends", "leaderboard"};

SDL_Surface* DecorArt::ConfettiPiece() {
  Painter p(16, 16);
  p.Fill(Painter::RoundedBox({1, 3, 14, 10}, 2), Color::white());
  return p.ToSurface();
}

namespace {

}  // namespace

SDL_Surface* DecorArt::PistiBanner() { return Banner("PİŞTİ!", Color::FromBytes(214, 40, 40), Color::FromBytes(140, 16, 24)); }

SDL_Surface* DecorArt::NewRoundBanner() { return Banner("YENİ EL", Color::FromBytes(40, 110, 200), Color::FromBytes(20, 56, 120)); }

SDL_Surface* DecorArt::Versus() {
  Painter p(300, 300);
  Vector2 c{150, 150};
  p.Fill(Painter::Circle({c.x, c.y + 6}, 140), Palette::Shadow);
  p.Fill(Painter::Circle(c, 140), Palette::GoldDark);
  p.Fill(Painter::Circle(c, 126), [&](float, float y) {
    // The disc's top is at 150 - 126 = 24 and it is 252 high, so the gradient runs exactly from
    // edge to edge.
    return Color::Lerp(Color::FromBytes(240, 90, 40), Color::FromBytes(170, 20, 30), (y - 24) / 252);
  });
  p.Fill(Painter::Outline(Painter::Circle(c, 112), 3), Palette::Gold.WithAlpha(0.7f));
  p.Text("VS", 120, true, Color::FromBytes(70, 10, 0, 160), {c.x + 4, c.y + 6});
  p.Text("VS", 120, true, Color::white(), c);
  return p.ToSurface();
}

SDL_Surface* DecorArt::Confetti() {
  Painter p(512, 512);
  static const Color colours[] = {Palette::Gold, Palette::Red, Palette::Green, Color::FromBytes(60, 140, 230), Color::FromBytes(230, 90, 200),
                                  Palette::Cream};
  // The fixed start value makes the scatter the same on every run; adding or reordering calls to
  // next changes every piece after that point.
  unsigned state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return ((state >> 8) & 0xFFFF) / 65535.0f;
  };
  for (int i = 0; i < 110; ++i) {
    // Centres stay within 16 to 496. A piece reaches less than 10 pixels from its centre, so none
    // is cut by the canvas edge.
    Vector2 c{16 + next() * 480, 16 + next() * 480};
    float a = next() * kPi, len = 8 + next() * 10, wid = 4 + next() * 4;
    // u is half the length along the piece and v half the width across it. The corners below go
    // round the rectangle in order; swapping two would cross its sides.
    Vector2 u{std::cos(a) * len / 2, std::sin(a) * len / 2}, v{-std::sin(a) * wid / 2, std::cos(a) * wid / 2};
    Color colour = colours[i % 6];
    if (i % 5 == 0) p.Fill(Painter::Circle(c, wid * 0.7f), colour);
    else p.Fill(Painter::Polygon({{c.x - u.x - v.x, c.y - u.y - v.y}, {c.x + u.x - v.x, c.y + u.y - v.y}, {c.x + u.x + v.x, c.y + u.y + v.y},
                                  {c.x - u.x + v.x, c.y - u.y + v.y}}), colour);
  }
  return p.ToSurface();
}

SDL_Surface* DecorArt::Trumpet() {
  Painter p(300, 300);
  Color brass = Palette::Gold, dark = Palette::GoldDark;
  p.Fill(Painter::Polygon({{190, 150}, {285, 95}, {285, 205}}), dark);
  p.Fill(Painter::Ellipse({285, 150}, {14, 56}), Color::FromBytes(255, 226, 120));
  p.Fill(Painter::Capsule({40, 150}, {200, 150}, 11), brass);
  p.Fill(Painter::Outline(Painter::RoundedBox({70, 150, 110, 60}, 28), 12), brass);
  // The valves come after the tubes so that they stand in front; each cap's x is its valve's left
  // edge plus half the width of 14.
  for (int i = 0; i < 3; ++i) p.Fill(Painter::RoundedBox({96 + i * 26.0f, 112, 14, 40}, 4), dark);
  for (int i = 0; i < 3; ++i) p.Fill(Painter::Circle({103 + i * 26.0f, 108}, 9), Palette::Cream);
  p.Fill(Painter::RoundedBox({18, 138, 26, 24}, 6), dark);
  return p.ToSurface();
}

SDL_Surface* DecorArt::Drum() {
  Painter p(300, 300);
  // The sticks are drawn first, and the drumhead, painted near the end, covers their lower tips.
  p.Fill(Painter::Capsule({70, 40}, {150, 120}, 7), Color::FromBytes(150, 100, 60));
  p.Fill(Painter::Capsule({230, 40}, {160, 120}, 7), Color::FromBytes(150, 100, 60));
  p.Fill(Painter::Circle({70, 40}, 12), Palette::Cream);
  p.Fill(Painter::Circle({230, 40}, 12), Palette::Cream);
  Rect body{50, 130, 200, 130};
  p.Fill(Painter::Ellipse({150, 260}, {100, 28}), Color::FromBytes(130, 20, 30));
  p.Fill(Painter::RoundedBox(body, 2), [&](float x, float) {
    // The distance from the middle line darkens the sides, which makes the flat box look round.
    return Color::Lerp(Color::FromBytes(210, 40, 50), Color::FromBytes(130, 20, 30), std::fabs(x - 150) / 100);
  });
  // Each sixth of the width holds one V of cord, and its end is the next one's start, so the
  // zigzag has no breaks.
  for (int i = 0; i < 6; ++i) {
    float x0 = body.x + i * 200 / 6.0f, x1 = x0 + 200 / 6.0f;
    p.Fill(Painter::Capsule({x0, 150}, {(x0 + x1) / 2, 240}, 3), Palette::Cream);
    p.Fill(Painter::Capsule({(x0 + x1) / 2, 240}, {x1, 150}, 3), Palette::Cream);
  }
  p.Fill(Painter::Ellipse({150, 130}, {100, 28}), Palette::Cream);
  p.Fill(Painter::Outline(Painter::Ellipse({150, 130}, {100, 28}), 6), Palette::Gold);
  return p.ToSurface();
}

SDL_Surface* DecorArt::Wheel(bool prizeWheel) {
  const float s = kWheelSize;
  Painter p(kWheelSize, kWheelSize);
  Vector2 c{s / 2, s / 2};
  static const Color daily[] = {Color::FromBytes(242, 180, 40), Color::FromBytes(230, 90, 50), Color::FromBytes(250, 210, 90),
                                Color::FromBytes(214, 60, 70)};
  static const Color prize[] = {Color::FromBytes(110, 60, 170), Color::FromBytes(40, 120, 200), Color::FromBytes(150, 80, 200),
                                Color::FromBytes(30, 160, 160)};
  // The flag changes nothing but the colours. Four shades divide twelve slices evenly, so the last
  // slice and the first also differ.
  const Color* shades = prizeWheel ? prize : daily;
  float radius = 270;
  // Shrinking discs leave a navy rim and a gold ring round the slices. The radii are fixed, so a
  // kWheelSize under 592 would cut the rim.
  p.Fill(Painter::Circle(c, 296), Palette::Navy);
  p.Fill(Painter::Circle(c, 284), Palette::GoldDark);
  p.Fill(Painter::Circle(c, radius), [&](float x, float y) {
    // Anticlockwise angle from the top (the picture's y grows downwards).
    float a = std::atan2(-(x - c.x), -(y - c.y)) * 180 / kPi;
    // atan2 returns -180 to 180; adding 720 before fmod brings that to 0 to 360, as the division
    // below needs.
    a = std::fmod(a + 720.0f, 360.0f);
    // Slice k spans 15 - 30 k ± 15 degrees, that is [30 m, 30 m + 30) with m = -k (mod 12).
    int m = static_cast<int>(a / 30) % 12;
    // Slices are numbered against the angle: straight left of the centre a is 90, so m = 3 and k =
    // 9, shade 1. Slice 0 has its middle at 15 degrees, and 15 + 345 = 360 brings it to the top.
    int k = (12 - m) % 12;
    return shades[k % 4];
  });
  for (int i = 0; i < 12; ++i) {
    float a = i * 30 * kPi / 180;
    // The same anticlockwise angle from the top as in the fill above, so the lines fall exactly on
    // the slice borders.
    Vector2 end{c.x - std::sin(a) * radius, c.y - std::cos(a) * radius};
    p.Fill(Painter::Capsule(c, end, 2), Color::white().WithAlpha(0.8f));
  }
  for (int i = 0; i < 24; ++i) {
    // The offset of 7.5 degrees sets the studs evenly to both sides of a slice border instead of
    // on it.
    float a = (i * 15 + 7.5f) * kPi / 180;
    p.Fill(Painter::Circle({c.x + std::cos(a) * 283, c.y + std::sin(a) * 283}, 6), i % 2 ? Palette::Cream : Color::FromBytes(255, 240, 160));
  }
  // The hub comes last and hides the point where the twelve lines meet.
  p.Fill(Painter::Circle(c, 46), Palette::GoldDark);
  p.Fill(Painter::Circle(c, 36), Palette::Gold);
  return p.ToSurface();
}

SDL_Surface* DecorArt::WheelPin() {
  Painter p(100, 140);
  // The point goes first, so the round head covers its flat upper edge at y = 40 and only the tip
  // at y = 136 stands out.
  p.Fill(Painter::Polygon({{14, 40}, {86, 40}, {50, 136}}), Color::FromBytes(190, 24, 30));
  p.Fill(Painter::Circle({50, 42}, 36), Color::FromBytes(214, 40, 40));
  p.Fill(Painter::Circle({50, 42}, 14), Palette::Gold);
  return p.ToSurface();
}

SDL_Surface* DecorArt::UiPiece(const char* kind) {
  // Copying into a string makes the comparisons below go by content rather than by pointer; kind
  // must not be null.
  std::string k = kind;
  if (k == "button") return Button(Palette::Gold, Palette::GoldDark);
  if (k == "button_green") return Button(Color::FromBytes(86, 196, 110), Color::FromBytes(30, 130, 64));
  if (k == "button_red") return Button(Color::FromBytes(236, 90, 80), Color::FromBytes(170, 30, 36));
  if (k == "button_dark") return Button(Palette::Slate, Palette::SlateDark);
  if (k == "panel") return PanelPiece(Palette::Surface, Palette::SurfaceDark, 0.45f);
  if (k == "plate") return PanelPiece(Color::FromBytes(22, 56, 41), Color::FromBytes(10, 32, 23), 0.3f);
  if (k == "balloon") return PanelPiece(Palette::Cream, Color::FromBytes(232, 226, 206), 0.7f);
  if (k == "glow") return GlowRing();
  if (k == "backdrop") return Backdrop();
  if (k == "round") {
    Painter p(128, 128);
    p.Fill(Painter::Circle({64, 64}, 63), Color::white());
    return p.ToSurface();
  }
  if (k == "seat") {
    // A free seat: a dashed ring round a plus on the plate's dark green.
    Painter p(128, 128);
    p.Fill(Painter::RoundedBox({2, 2, 124, 124}, 14), Palette::SurfaceDark);
    Painter::Sdf ring = Painter::Outline(Painter::Circle({64, 64}, 44), 3);
    Painter::Sdf dashes = [](float x, float y) {
      float a = std::atan2(y - 64, x - 64) / (2 * kPi) * 16;  // sixteen dashes round the ring
      // a counts dashes from -8 to 8, and a pixel within 0.3 of a whole number is inside one, so
      // dashes fill 60% of the ring. Both ends of the range are whole numbers, so the dash on the
      // left crosses the atan2 seam unbroken. The factor 20 brings the value near to pixels, about
      // 17 per step at radius 44.
      return (std::fabs(a - std::round(a)) - 0.3f) * 20;
    };
    p.Fill(Painter::Intersect(ring, dashes), Palette::TextMuted.WithAlpha(0.7f));
    p.Fill(Painter::Union(Painter::Capsule({64, 44}, {64, 84}, 5), Painter::Capsule({44, 64}, {84, 64}, 5)), Palette::TextMuted.WithAlpha(0.8f));
    return p.ToSurface();
  }
  if (k == "chip") {
    Painter p(128, 128);
    p.Fill(Painter::Circle({64, 64}, 60), Palette::GoldDark);
    for (int i = 0; i < 8; ++i) {
      float a = i * kPi / 4;
      // The spots reach radius 52 + 9 = 61, so they are cut to the chip's own 60.
      p.Fill(Painter::Intersect(Painter::Circle({64 + std::cos(a) * 52, 64 + std::sin(a) * 52}, 9), Painter::Circle({64, 64}, 60)), Palette::Cream);
    }
    p.Fill(Painter::Circle({64, 64}, 38), Palette::Gold);
    p.Fill(Painter::Outline(Painter::Circle({64, 64}, 32), 3), Palette::GoldDark);
    return p.ToSurface();
  }
  if (k == "star") {
    Painter p(128, 128);
    // The centre sits 4 pixels low because a star reaches further up than down: the tip is at y =
    // 8 and the lower points near 117.
    p.Fill(Star({64, 68}, 60, 26), Palette::Gold);
    return p.ToSurface();
  }
  return nullptr;
}
