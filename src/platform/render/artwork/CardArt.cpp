#include "platform/render/artwork/CardArt.h"

#include <cmath>
#include <vector>

#include "platform/render/artwork/Palette.h"

namespace {

using Sdf = Painter::Sdf;

struct Pip {
  char column;  // 'L', 'C', 'R'
  float row;    // 0 top .. 1 bottom
};

std::vector<Pip> PipLayout(int rank) {
  std::vector<Pip> sides{{'L', 0}, {'R', 0}, {'L', 1}, {'R', 1}};
  switch (rank) {
    case 2: return {{'C', 0}, {'C', 1}};
    case 3: return {{'C', 0}, {'C', 0.5f}, {'C', 1}};
    case 4: return sides;
    case 5: sides.push_back({'C', 0.5f}); return sides;
    case 6: sides.insert(sides.end(), {{'L', 0.5f}, {'R', 0.5f}}); return sides;
    case 7: sides.insert(sides.end(), {{'L', 0.5f}, {'R', 0.5f}, {'C', 0.25f}}); return sides;
    case 8: sides.insert(sides.end(), {{'L', 0.5f}, {'R', 0.5f}, {'C', 0.25f}, {'C', 0.75f}}); return sides;
    case 9: sides.insert(sides.end(), {{'L', 1 / 3.0f}, {'R', 1 / 3.0f}, {'L', 2 / 3.0f}, {'R', 2 / 3.0f}, {'C', 0.5f}}); return sides;
    case 10:
      sides.insert(sides.end(), {{'L', 1 / 3.0f}, {'R', 1 / 3.0f}, {'L', 2 / 3.0f}, {'R', 2 / 3.0f}, {'C', 1 / 6.0f}, {'C', 5 / 6.0f}});
      return sides;
    default: return {};
  }
}

Color InkOf(int suit) { return suit == 1 || suit == 2 ? Palette::CardRed : Palette::CardBlack; }

void CardBody(Painter& p, Color fill, Color edge) {
  Rect box{2, 2, CardArt::kWidth - 4.0f, CardArt::kHeight - 4.0f};
  p.Fill(Painter::RoundedBox(box, 20), edge);
  p.Fill(Painter::RoundedBox({5, 5, CardArt::kWidth - 10.0f, CardArt::kHeight - 10.0f}, 17), fill);
}

void CornerIndex(Painter& p, int cardNo, bool upsideDown) {
  int suit = CardArt::SuitOf(cardNo);
  Color ink = InkOf(suit);
  auto at = [upsideDown](float x, float y) {
    return upsideDown ? Vector2{CardArt::kWidth - x, CardArt::kHeight - y} : Vector2{x, y};
  };
  const char* label = CardArt::RankLabel(cardNo);
  bool wide = label[1] != '\0';  // "10" needs a narrower face
  p.Text(label, wide ? 50 : 62, true, ink, at(wide ? 36 : 34, 44), upsideDown);
  p.Fill(Painter::Placed(CardArt::SuitShape(suit), at(34, 100), 42, upsideDown), ink);
}

void CourtPicture(Painter& p, int cardNo) {
  int suit = CardArt::SuitOf(cardNo);
  int rank = cardNo % 13;
  Color ink = InkOf(suit);
  Rect frame{64, 60, 122, 230};
  Color top = rank == 11 ? Color::FromBytes(46, 96, 170) : (rank == 12 ? Color::FromBytes(176, 58, 96) : Color::FromBytes(150, 40, 40));
  Color bottom = Color::Lerp(top, Color::black(), 0.35f);
  p.Fill(Painter::RoundedBox(frame, 10), Palette::GoldDark);
  Rect inner{frame.x + 5, frame.y + 5, frame.width - 10, frame.height - 10};
  p.Fill(Painter::RoundedBox(inner, 7), [&](float, float y) {
    return Color::Lerp(top, bottom, (y - inner.y) / inner.height);
  });
  Vector2 c = inner.center();
  // A crown for the king, a tiara for the queen, a plume for the jack.
  if (rank == 0) {
    p.Fill(Painter::Polygon({{c.x - 38, c.y - 40}, {c.x - 38, c.y - 78}, {c.x - 19, c.y - 58}, {c.x, c.y - 86},
                             {c.x + 19, c.y - 58}, {c.x + 38, c.y - 78}, {c.x + 38, c.y - 40}}), Palette::Gold);
  } else if (rank == 12) {
    p.Fill(Painter::Intersect(Painter::Ellipse({c.x, c.y - 44}, {40, 36}), Painter::RoundedBox({c.x - 40, c.y - 80, 80, 36}, 2)), Palette::Gold);
    p.Fill(Painter::Circle({c.x, c.y - 68}, 6), Palette::CardRed);
  } else {
    p.Fill(Painter::Union(Painter::Ellipse({c.x + 6, c.y - 60}, {16, 28}), Painter::Capsule({c.x - 20, c.y - 40}, {c.x + 24, c.y - 40}, 6)),
           Palette::Gold);
  }
  p.Text(CardArt::RankLabel(cardNo), 92, true, Palette::Cream, {c.x, c.y + 18});
  p.Fill(Painter::Placed(CardArt::SuitShape(suit), {c.x, c.y + 84}, 34), Palette::Cream);
  p.Fill(Painter::Outline(Painter::RoundedBox(inner, 7), 2), ink.WithAlpha(0.6f));
}

}  // namespace

const char* CardArt::RankLabel(int cardNo) {
  static const char* labels[] = {"K", "A", "2", "3", "4", "5", "6", "7", "8", "9", "10", "J", "Q"};
  return labels[((cardNo % 13) + 13) % 13];
}

Painter::Sdf CardArt::SuitShape(int suit) {
  switch (suit) {
    case 0:  // clubs: three leaves and a stem
      return Painter::Union(
          Painter::Union(Painter::Circle({0, -0.24f}, 0.21f), Painter::Union(Painter::Circle({-0.24f, 0.06f}, 0.21f), Painter::Circle({0.24f, 0.06f}, 0.21f))),
          Painter::Union(Painter::Circle({0, 0}, 0.12f), Painter::Polygon({{0, -0.02f}, {-0.17f, 0.48f}, {0.17f, 0.48f}})));
    case 1:  // diamonds
      return Painter::Polygon({{0, -0.5f}, {0.38f, 0}, {0, 0.5f}, {-0.38f, 0}});
    case 2:  // hearts
      return Painter::Union(Painter::Union(Painter::Circle({-0.235f, -0.17f}, 0.26f), Painter::Circle({0.235f, -0.17f}, 0.26f)),
                            Painter::Polygon({{-0.48f, -0.08f}, {0.48f, -0.08f}, {0, 0.46f}}));
    default:  // spades: an upturned heart on a stem
      return Painter::Union(
          Painter::Union(Painter::Union(Painter::Circle({-0.235f, 0.08f}, 0.235f), Painter::Circle({0.235f, 0.08f}, 0.235f)),
                         Painter::Polygon({{-0.46f, 0.02f}, {0.46f, 0.02f}, {0, -0.5f}})),
          Painter::Polygon({{0, 0.0f}, {-0.17f, 0.48f}, {0.17f, 0.48f}}));
  }
}

SDL_Surface* CardArt::Face(int cardNo) {
  if (cardNo < 1 || cardNo > 52) return nullptr;
  Painter p(kWidth, kHeight);
  CardBody(p, Palette::Cream, Color::FromBytes(170, 166, 150));
  CornerIndex(p, cardNo, false);
  CornerIndex(p, cardNo, true);
  int suit = SuitOf(cardNo);
  int rank = cardNo % 13;
  Color ink = InkOf(suit);
  if (rank == 1) {
    p.Fill(Painter::Placed(SuitShape(suit), {kWidth / 2.0f, kHeight / 2.0f}, 130), ink);
  } else if (rank >= 2 && rank <= 10) {
    const float columns[] = {84, 125, 166};
    const float top = 72, bottom = 278;
    for (const Pip& pip : PipLayout(rank)) {
      float x = columns[pip.column == 'L' ? 0 : (pip.column == 'C' ? 1 : 2)];
      float y = top + (bottom - top) * pip.row;
      p.Fill(Painter::Placed(SuitShape(suit), {x, y}, 48, pip.row > 0.5f), ink);
    }
  } else {
    CourtPicture(p, cardNo);
  }
  return p.ToSurface();
}

SDL_Surface* CardArt::Back() {
  Painter p(kWidth, kHeight);
  CardBody(p, Palette::Cream, Color::FromBytes(120, 20, 30));
  Rect field{16, 16, kWidth - 32.0f, kHeight - 32.0f};
  Color deep = Color::FromBytes(142, 27, 34), light = Color::FromBytes(176, 44, 52);
  Sdf fieldShape = Painter::RoundedBox(field, 10);
  p.Fill(fieldShape, deep);
  // A lattice of diagonal lines, clipped to the field.
  Sdf lattice = [](float x, float y) {
    float a = std::fmod(std::fabs(x + y), 24.0f), b = std::fmod(std::fabs(x - y + 1000), 24.0f);
    return std::min(std::fabs(a - 12), std::fabs(b - 12)) * 0.7071f - 1.1f;  // across a diagonal line
  };
  p.Fill(Painter::Intersect(fieldShape, lattice), light);
  p.Fill(Painter::Outline(Painter::RoundedBox({22, 22, kWidth - 44.0f, kHeight - 44.0f}, 8), 3), Palette::Gold.WithAlpha(0.8f));
  Vector2 c{kWidth / 2.0f, kHeight / 2.0f};
  p.Fill(Painter::Ellipse(c, {58, 58}), deep);
  p.Fill(Painter::Outline(Painter::Ellipse(c, {58, 58}), 5), Palette::Gold);
  p.Text("Z", 72, true, Palette::Gold, c);
  return p.ToSurface();
}
