#include "platform/render/artwork/DecorArt.h"

#include <cmath>
#include <cstring>
#include <string>

#include "platform/render/artwork/Painter.h"
#include "platform/render/artwork/Palette.h"

namespace {

constexpr float kPi = 3.14159265f;

SDL_Surface* Banner(const char* text, Color top, Color bottom) {
  const float w = 800, h = 260;
  Painter p(800, 260);
  Color tail = Color::Lerp(bottom, Color::black(), 0.35f);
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
    float a = -kPi / 2 + i * kPi / 5;
    float r = i % 2 ? inner : outer;
    points.push_back({c.x + std::cos(a) * r, c.y + std::sin(a) * r});
  }
  return Painter::Polygon(points);
}

SDL_Surface* Button(Color top, Color bottom) {
  Painter p(96, 96);
  p.Fill(Painter::RoundedBox({2, 6, 92, 88}, 28), Color::Lerp(bottom, Color::black(), 0.35f));
  p.Fill(Painter::RoundedBox({2, 2, 92, 86}, 28), [&](float, float y) { return Color::Lerp(top, bottom, y / 88); });
  p.Fill(Painter::RoundedBox({10, 6, 76, 30}, 14), Color::white().WithAlpha(0.18f));
  return p.ToSurface();
}

}  // namespace

SDL_Surface* DecorArt::PistiBanner() { return Banner("PİŞTİ!", Color::FromBytes(214, 40, 40), Color::FromBytes(140, 16, 24)); }

SDL_Surface* DecorArt::NewRoundBanner() { return Banner("YENİ EL", Color::FromBytes(40, 110, 200), Color::FromBytes(20, 56, 120)); }

SDL_Surface* DecorArt::Versus() {
  Painter p(300, 300);
  Vector2 c{150, 150};
  p.Fill(Painter::Circle({c.x, c.y + 6}, 140), Palette::Shadow);
  p.Fill(Painter::Circle(c, 140), Palette::GoldDark);
  p.Fill(Painter::Circle(c, 126), [&](float, float y) {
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
  unsigned state = 12345;
  auto next = [&state] {
    state = state * 1103515245u + 12345u;
    return ((state >> 8) & 0xFFFF) / 65535.0f;
  };
  for (int i = 0; i < 110; ++i) {
    Vector2 c{16 + next() * 480, 16 + next() * 480};
    float a = next() * kPi, len = 8 + next() * 10, wid = 4 + next() * 4;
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
  for (int i = 0; i < 3; ++i) p.Fill(Painter::RoundedBox({96 + i * 26.0f, 112, 14, 40}, 4), dark);
  for (int i = 0; i < 3; ++i) p.Fill(Painter::Circle({103 + i * 26.0f, 108}, 9), Palette::Cream);
  p.Fill(Painter::RoundedBox({18, 138, 26, 24}, 6), dark);
  return p.ToSurface();
}

SDL_Surface* DecorArt::Drum() {
  Painter p(300, 300);
  p.Fill(Painter::Capsule({70, 40}, {150, 120}, 7), Color::FromBytes(150, 100, 60));
  p.Fill(Painter::Capsule({230, 40}, {160, 120}, 7), Color::FromBytes(150, 100, 60));
  p.Fill(Painter::Circle({70, 40}, 12), Palette::Cream);
  p.Fill(Painter::Circle({230, 40}, 12), Palette::Cream);
  Rect body{50, 130, 200, 130};
  p.Fill(Painter::Ellipse({150, 260}, {100, 28}), Color::FromBytes(130, 20, 30));
  p.Fill(Painter::RoundedBox(body, 2), [&](float x, float) {
    return Color::Lerp(Color::FromBytes(210, 40, 50), Color::FromBytes(130, 20, 30), std::fabs(x - 150) / 100);
  });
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
  const Color* shades = prizeWheel ? prize : daily;
  float radius = 270;
  p.Fill(Painter::Circle(c, 296), Palette::Navy);
  p.Fill(Painter::Circle(c, 284), Palette::GoldDark);
  p.Fill(Painter::Circle(c, radius), [&](float x, float y) {
    // Anticlockwise angle from the top (the picture's y grows downwards).
    float a = std::atan2(-(x - c.x), -(y - c.y)) * 180 / kPi;
    a = std::fmod(a + 720.0f, 360.0f);
    // Slice k spans 15 - 30 k ± 15 degrees, that is [30 m, 30 m + 30) with m = -k (mod 12).
    int m = static_cast<int>(a / 30) % 12;
    int k = (12 - m) % 12;
    return shades[k % 4];
  });
  for (int i = 0; i < 12; ++i) {
    float a = i * 30 * kPi / 180;
    Vector2 end{c.x - std::sin(a) * radius, c.y - std::cos(a) * radius};
    p.Fill(Painter::Capsule(c, end, 2), Color::white().WithAlpha(0.8f));
  }
  for (int i = 0; i < 24; ++i) {
    float a = (i * 15 + 7.5f) * kPi / 180;
    p.Fill(Painter::Circle({c.x + std::cos(a) * 283, c.y + std::sin(a) * 283}, 6), i % 2 ? Palette::Cream : Color::FromBytes(255, 240, 160));
  }
  p.Fill(Painter::Circle(c, 46), Palette::GoldDark);
  p.Fill(Painter::Circle(c, 36), Palette::Gold);
  return p.ToSurface();
}

SDL_Surface* DecorArt::WheelPin() {
  Painter p(100, 140);
  p.Fill(Painter::Polygon({{14, 40}, {86, 40}, {50, 136}}), Color::FromBytes(190, 24, 30));
  p.Fill(Painter::Circle({50, 42}, 36), Color::FromBytes(214, 40, 40));
  p.Fill(Painter::Circle({50, 42}, 14), Palette::Gold);
  return p.ToSurface();
}

SDL_Surface* DecorArt::UiPiece(const char* kind) {
  std::string k = kind;
  if (k == "button") return Button(Palette::Gold, Palette::GoldDark);
  if (k == "button_green") return Button(Color::FromBytes(86, 196, 110), Color::FromBytes(30, 130, 64));
  if (k == "button_red") return Button(Color::FromBytes(236, 90, 80), Color::FromBytes(170, 30, 36));
  if (k == "panel") {
    Painter p(96, 96);
    p.Fill(Painter::RoundedBox({0, 0, 96, 96}, 32), Palette::Gold);
    p.Fill(Painter::RoundedBox({4, 4, 88, 88}, 28), [](float, float y) { return Color::Lerp(Palette::NavyLight, Palette::Navy, y / 96); });
    return p.ToSurface();
  }
  if (k == "round") {
    Painter p(128, 128);
    p.Fill(Painter::Circle({64, 64}, 63), Color::white());
    return p.ToSurface();
  }
  if (k == "chip") {
    Painter p(128, 128);
    p.Fill(Painter::Circle({64, 64}, 60), Palette::GoldDark);
    for (int i = 0; i < 8; ++i) {
      float a = i * kPi / 4;
      p.Fill(Painter::Intersect(Painter::Circle({64 + std::cos(a) * 52, 64 + std::sin(a) * 52}, 9), Painter::Circle({64, 64}, 60)), Palette::Cream);
    }
    p.Fill(Painter::Circle({64, 64}, 38), Palette::Gold);
    p.Fill(Painter::Outline(Painter::Circle({64, 64}, 32), 3), Palette::GoldDark);
    return p.ToSurface();
  }
  if (k == "star") {
    Painter p(128, 128);
    p.Fill(Star({64, 68}, 60, 26), Palette::Gold);
    return p.ToSurface();
  }
  return nullptr;
}
