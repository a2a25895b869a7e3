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

// The corner index: the rank as large as the margin beside the pips and the court frame allows
// (about 18 pixels tall on a 540×960 window's hand), the suit under it.
constexpr float kIndexX = 37;
constexpr float kIndexRankY = 50;
constexpr float kIndexSuitY = 118;
// Pips and court frames keep to the middle column, clear of both indices.
constexpr float kMarginLeft = 70;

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
  if (label[1] != '\0') {
    // "10": the two digits set close, so the index keeps the height of the others.
    p.Text("1", 56, true, ink, at(kIndexX - 18, kIndexRankY), upsideDown);
    p.Text("0", 56, true, ink, at(kIndexX + 11, kIndexRankY), upsideDown);
  } else {
    p.Text(label, 74, true, ink, at(kIndexX, kIndexRankY), upsideDown);
  }
  p.Fill(Painter::Placed(CardArt::SuitShape(suit), at(kIndexX, kIndexSuitY), 50, upsideDown), ink);
}

// A court card's figure: a bust with a face, drawn in the upper half of the frame and turned
// round for the lower half, as on a double-ended card. A half's shapes are given in its own
// coordinates (0..width, 0..height, y down).
struct Half {
  Rect area;
  bool turned;
  // A shape given in the half's coordinates, placed on the card.
  Painter::Sdf Map(Painter::Sdf local) const {
    Rect a = area;
    bool t = turned;
    return [local, a, t](float x, float y) {
      return t ? local(a.x + a.width - x, a.y + a.height * 2 - y) : local(x - a.x, y - a.y);
    };
  }
};

void Bust(Painter& p, const Half& h, int rank, int suit) {
  const float w = h.area.width, hh = h.area.height, cx = w / 2;
  const Color skin = Color::FromBytes(244, 206, 170), skinShade = Color::FromBytes(222, 170, 132);
  const Color eye = Color::FromBytes(40, 30, 30);
  const Color robe = rank == 11 ? Color::FromBytes(40, 86, 160) : (rank == 12 ? Color::FromBytes(168, 48, 92) : Color::FromBytes(160, 34, 38));
  const Color hair = rank == 11 ? Color::FromBytes(120, 70, 30) : (rank == 12 ? Color::FromBytes(70, 40, 22) : Color::FromBytes(236, 232, 220));
  const float headY = hh * 0.42f, headR = w * 0.27f;
  Painter::Sdf half = Painter::RoundedBox({0, 0, w, hh}, 0);
  auto fill = [&](Painter::Sdf s, Color c) { p.Fill(h.Map(Painter::Intersect(std::move(s), half)), c); };

  // The robe over the shoulders, its gold collar and the band down its middle.
  const Vector2 shoulders{cx, hh + 14}, shoulderRadii{w * 0.52f, hh * 0.36f};
  fill(Painter::Ellipse(shoulders, shoulderRadii), robe);
  fill(Painter::Outline(Painter::Ellipse(shoulders, shoulderRadii), 3), Palette::GoldDark);
  fill(Painter::Capsule({cx, hh * 0.80f}, {cx, hh + 10}, 6), Palette::Gold);
  fill(Painter::Ellipse({cx, hh * 0.76f}, {w * 0.2f, hh * 0.06f}), Palette::Gold);
  // The queen's long hair falls behind her head.
  if (rank == 12) fill(Painter::Ellipse({cx, headY + headR * 0.7f}, {headR * 1.35f, headR * 1.45f}), hair);
  // Neck and head.
  fill(Painter::RoundedBox({cx - headR * 0.45f, headY, headR * 0.9f, headR * 1.5f}, 4), skinShade);
  fill(Painter::Circle({cx, headY}, headR), skin);
  // The king's beard.
  if (rank == 0) fill(Painter::Intersect(Painter::Ellipse({cx, headY + headR * 0.55f}, {headR * 0.95f, headR * 0.95f}),
                                         Painter::RoundedBox({cx - headR, headY + headR * 0.15f, headR * 2, headR * 2}, 0)),
                      hair);
  // Hair over the brow: a fringe for the jack, a parting for the queen, white for the king.
  fill(Painter::Intersect(Painter::Circle({cx, headY}, headR + 1), Painter::RoundedBox({cx - headR - 2, headY - headR - 2, headR * 2 + 4, headR * 0.75f}, 0)),
       hair);
  // Eyes, cheeks and a smile (above the king's beard, a moustache).
  const float eyeY = headY - headR * 0.05f, eyeDx = headR * 0.38f;
  fill(Painter::Circle({cx - eyeDx, eyeY}, 3.4f), eye);
  fill(Painter::Circle({cx + eyeDx, eyeY}, 3.4f), eye);
  if (rank == 12) {
    fill(Painter::Circle({cx - eyeDx - 3, eyeY + headR * 0.38f}, 4), Color::FromBytes(240, 150, 150));
    fill(Painter::Circle({cx + eyeDx + 3, eyeY + headR * 0.38f}, 4), Color::FromBytes(240, 150, 150));
  }
  Painter::Sdf smile = Painter::Intersect(Painter::Outline(Painter::Circle({cx, headY + headR * 0.1f}, headR * 0.45f), 1.8f),
                                          Painter::RoundedBox({cx - headR, headY + headR * 0.3f, headR * 2, headR}, 0));
  fill(smile, rank == 0 ? Color::FromBytes(150, 60, 50) : Color::FromBytes(170, 70, 60));
  if (rank == 0) fill(Painter::Capsule({cx - headR * 0.45f, headY + headR * 0.32f}, {cx + headR * 0.45f, headY + headR * 0.32f}, 2.6f), hair);
  // On the head: a crown for the king, a tiara for the queen, a cap with a plume for the jack.
  const float top = headY - headR;
  if (rank == 0) {
    fill(Painter::Polygon({{cx - headR, top + 6}, {cx - headR, top - 20}, {cx - headR * 0.5f, top - 8}, {cx, top - 26},
                           {cx + headR * 0.5f, top - 8}, {cx + headR, top - 20}, {cx + headR, top + 6}}),
         Palette::Gold);
    fill(Painter::Circle({cx, top - 4}, 3.5f), Palette::CardRed);
  } else if (rank == 12) {
    fill(Painter::Intersect(Painter::Ellipse({cx, top + 4}, {headR * 0.85f, 16}), Painter::RoundedBox({cx - headR, top - 14, headR * 2, 18}, 0)),
         Palette::Gold);
    fill(Painter::Circle({cx, top - 6}, 3.5f), Palette::CardRed);
  } else {
    fill(Painter::Intersect(Painter::Ellipse({cx, top + 6}, {headR * 1.15f, 16}), Painter::RoundedBox({cx - headR * 1.3f, top - 12, headR * 2.6f, 18}, 0)),
         robe);
    fill(Painter::Capsule({cx - headR * 1.1f, top + 5}, {cx + headR * 1.1f, top + 5}, 2.5f), Palette::Gold);
    fill(Painter::Union(Painter::Ellipse({cx + headR * 0.75f, top - 12}, {6, 15}), Painter::Circle({cx + headR * 0.75f, top + 1}, 4)), Palette::Gold);
  }
  // The suit beside the head.
  fill(Painter::Placed(CardArt::SuitShape(suit), {16, 20}, 22), InkOf(suit));
}

void CourtPicture(Painter& p, int cardNo) {
  int suit = CardArt::SuitOf(cardNo);
  int rank = cardNo % 13;
  Rect frame{kMarginLeft, 16, CardArt::kWidth - 2 * kMarginLeft, CardArt::kHeight - 32.0f};
  p.Fill(Painter::RoundedBox(frame, 10), Palette::GoldDark);
  Rect inner{frame.x + 4, frame.y + 4, frame.width - 8, frame.height - 8};
  const Color light = Color::FromBytes(250, 240, 214), deep = Color::FromBytes(236, 220, 186);
  p.Fill(Painter::RoundedBox(inner, 7), [&](float, float y) {
    float fromMiddle = std::fabs(y - (inner.y + inner.height / 2)) / (inner.height / 2);
    return Color::Lerp(deep, light, fromMiddle);
  });
  // Each half clipped to the frame's inside.
  Rect upper{inner.x, inner.y, inner.width, inner.height / 2};
  for (bool turned : {false, true}) Bust(p, Half{upper, turned}, rank, suit);
  p.Fill(Painter::Capsule({inner.x + 4, inner.y + inner.height / 2}, {inner.x + inner.width - 4, inner.y + inner.height / 2}, 1.5f), Palette::GoldDark);
  p.Fill(Painter::Outline(Painter::RoundedBox(inner, 7), 2), InkOf(suit).WithAlpha(0.6f));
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
    p.Fill(Painter::Placed(SuitShape(suit), {kWidth / 2.0f, kHeight / 2.0f}, 110), ink);
  } else if (rank >= 2 && rank <= 10) {
    const float columns[] = {kMarginLeft + 22, kWidth / 2.0f, kWidth - kMarginLeft - 22};
    const float top = 70, bottom = 280;
    for (const Pip& pip : PipLayout(rank)) {
      float x = columns[pip.column == 'L' ? 0 : (pip.column == 'C' ? 1 : 2)];
      float y = top + (bottom - top) * pip.row;
      p.Fill(Painter::Placed(SuitShape(suit), {x, y}, 42, pip.row > 0.5f), ink);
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
