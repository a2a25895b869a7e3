#include <SDL.h>

#include <cmath>
#include <set>

#include <gtest/gtest.h>

#include "platform/render/artwork/Artwork.h"
#include "platform/render/artwork/CardArt.h"
#include "platform/render/artwork/DecorArt.h"
#include "platform/render/artwork/Palette.h"
#include "platform/scene/Resources.h"

namespace render_test {
namespace {

struct Surface {
  explicit Surface(SDL_Surface* s) : surface(s) {}
  ~Surface() { SDL_FreeSurface(surface); }
  Color At(int x, int y) const {
    const auto* p = static_cast<const uint8_t*>(surface->pixels) + y * surface->pitch + x * 4;
    return Color::FromBytes(p[0], p[1], p[2], p[3]);
  }
  SDL_Surface* surface;
};

bool Near(Color a, Color b, float tolerance = 0.08f) {
  return std::fabs(a.r - b.r) < tolerance && std::fabs(a.g - b.g) < tolerance && std::fabs(a.b - b.b) < tolerance;
}

TEST(Artwork, EveryCatalogueNameIsDrawnAtTheSizeResourcesKnows) {
  Resources::Reset();
  Artwork::RegisterAll();
  for (const std::string& name : Artwork::Names()) {
    ASSERT_TRUE(Artwork::Draws(name)) << name;
    const Sprite* registered = Resources::LoadSprite(name);
    ASSERT_NE(registered, nullptr) << name;
    Surface picture(Artwork::Draw(name));
    ASSERT_NE(picture.surface, nullptr) << name;
    EXPECT_EQ(picture.surface->w, registered->width) << name;
    EXPECT_EQ(picture.surface->h, registered->height) << name;
  }
  Resources::Reset();
}

TEST(Artwork, NamesOutsideTheCatalogueAreNotDrawn) {
  for (const char* name : {"Cards/0", "Cards/53", "Cards/01", "Cards/-1", "PP/50", "PP/x", "Tables/", "Rooms/1a", "UI/nothing", "cards/1", ""}) {
    EXPECT_FALSE(Artwork::Draws(name)) << name;
    EXPECT_EQ(Artwork::Draw(name), nullptr) << name;
  }
  EXPECT_TRUE(Artwork::Draws("Tables/40"));  // any room has a table
}

TEST(Artwork, SuitsAndRanksFollowTheServersNumbering) {
  struct Case {
    int card;
    int suit;
    const char* rank;
  };
  const Case cases[] = {{1, 0, "A"}, {11, 0, "J"}, {12, 0, "Q"}, {13, 0, "K"}, {14, 1, "A"}, {26, 1, "K"},
                        {27, 2, "A"}, {36, 2, "10"}, {40, 3, "A"}, {52, 3, "K"}, {45, 3, "6"}};
  for (const Case& c : cases) {
    EXPECT_EQ(CardArt::SuitOf(c.card), c.suit) << c.card;
    EXPECT_STREQ(CardArt::RankLabel(c.card), c.rank) << c.card;
  }
}

TEST(Artwork, AnAceShowsItsSuitInTheSuitsInkAndEveryFaceDiffers) {
  // The ace's big suit sits in the middle of the card.
  struct Case {
    int card;
    Color ink;
  };
  for (const Case& c : {Case{1, Palette::CardBlack}, Case{14, Palette::CardRed}, Case{27, Palette::CardRed}, Case{40, Palette::CardBlack}}) {
    Surface face(CardArt::Face(c.card));
    EXPECT_TRUE(Near(face.At(CardArt::kWidth / 2, CardArt::kHeight / 2 + 10), c.ink)) << c.card;
    EXPECT_TRUE(Near(face.At(CardArt::kWidth / 2, 30), Palette::Cream)) << c.card;
  }
  std::set<std::vector<uint8_t>> faces;
  for (int card = 1; card <= 52; ++card) {
    Surface face(CardArt::Face(card));
    const auto* bytes = static_cast<const uint8_t*>(face.surface->pixels);
    faces.insert(std::vector<uint8_t>(bytes, bytes + face.surface->pitch * face.surface->h));
  }
  EXPECT_EQ(faces.size(), 52u);
}

bool IsInk(Color c) { return !Near(c, Palette::Cream, 0.15f); }

TEST(Artwork, EveryCornerIndexIsTallAndStandsClearOfThePipsAndTheCourtFrame) {
  // The top-left corner is what shows of a card under its neighbour in the hand: the rank has to
  // read at a quarter of the card's size, and nothing of the middle may run into it.
  for (int card = 1; card <= 52; ++card) {
    Surface face(CardArt::Face(card));
    int firstRankRow = -1, lastRankRow = -1;
    for (int y = 8; y < 86; ++y)
      for (int x = 8; x < 64; ++x)
        if (IsInk(face.At(x, y))) {
          if (firstRankRow < 0) firstRankRow = y;
          lastRankRow = y;
          break;
        }
    EXPECT_GE(lastRankRow - firstRankRow, 50) << "card " << card << ": the rank is " << lastRankRow - firstRankRow << " pixels tall";
    // A clear strip between the index (rank and suit) and whatever the middle holds.
    for (int y = 8; y < 150; ++y)
      for (int x = 66; x <= 69; ++x) ASSERT_FALSE(IsInk(face.At(x, y))) << "card " << card << " at " << x << "," << y;
    // And the same for the turned index in the opposite corner.
    for (int y = CardArt::kHeight - 150; y < CardArt::kHeight - 8; ++y)
      for (int x = CardArt::kWidth - 69; x <= CardArt::kWidth - 66; ++x)
        ASSERT_FALSE(IsInk(face.At(x, y))) << "card " << card << " at " << x << "," << y;
  }
}

TEST(Artwork, CourtCardsShowAFaceInEachHalfOfTheirFrame) {
  const Color skin = Color::FromBytes(244, 206, 170);
  for (int suit = 0; suit < 4; ++suit)
    for (int rank : {11, 12, 13}) {
      int card = suit * 13 + rank;
      Surface face(CardArt::Face(card));
      // The head's middle, and the same point of the turned half.
      EXPECT_TRUE(Near(face.At(CardArt::kWidth / 2, 85), skin)) << card;
      EXPECT_TRUE(Near(face.At(CardArt::kWidth / 2, CardArt::kHeight - 85), skin)) << card;
    }
  // A number card has no face there.
  Surface seven(CardArt::Face(7));
  EXPECT_FALSE(Near(seven.At(CardArt::kWidth / 2, 85), skin));
}

TEST(Artwork, WheelSlicesMeetOnTheThirtyDegreeLinesSoEachMiddleLandsUnderThePin) {
  for (bool prize : {false, true}) {
    Surface wheel(DecorArt::Wheel(prize));
    const float c = DecorArt::kWheelSize / 2.0f;
    auto at = [&](float anticlockwiseFromTop) {
      float a = anticlockwiseFromTop * 3.14159265f / 180;
      return wheel.At(static_cast<int>(c - std::sin(a) * 200), static_cast<int>(c - std::cos(a) * 200));
    };
    for (int k = 0; k < 12; ++k) {
      // Turned to 345 + 30 k, slice k's middle (15 - 30 k) comes to the top.
      float middle = 15.0f - 30.0f * k;
      EXPECT_NEAR(std::fmod(middle + 345 + 30 * k + 720, 360.0f), 0, 1e-3);
      EXPECT_FALSE(Near(at(middle), Color::white(), 0.15f)) << k;
      EXPECT_TRUE(Near(at(middle), at(middle + 8), 0.02f)) << k;
      EXPECT_TRUE(Near(at(middle - 15), Color::white(), 0.25f)) << k;  // the line between slices
      EXPECT_FALSE(Near(at(middle), at(middle + 30), 0.02f)) << k;   // neighbours differ
    }
  }
}

TEST(Artwork, FramedPiecesAreNineSlicedAndPicturesAreNot) {
  EXPECT_GT(Artwork::NineSliceBorder("UI/button"), 0);
  EXPECT_GT(Artwork::NineSliceBorder("UI/panel"), 0);
  EXPECT_EQ(Artwork::NineSliceBorder("Cards/1"), 0);
  EXPECT_EQ(Artwork::NineSliceBorder("UI/round"), 0);
}

}  // namespace
}  // namespace render_test
