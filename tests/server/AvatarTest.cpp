/*
 * Draws generated avatar pictures and compares them pixel by pixel. The fifty seeds bot0 to bot49
 * set the reference pictures, first for their skins and differences, then as the stock that other
 * seeds must fall into.
 */
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "web/PngImage.h"

namespace {

std::vector<std::uint32_t> Pixels(const Server::PngImage& image) {
  std::vector<std::uint32_t> out;
  // Rows are counted by the width as well, so the picture has to be square for every pixel to be
  // taken.
  for (int y = 0; y < image.width(); ++y)
    for (int x = 0; x < image.width(); ++x) out.push_back(image.At(x, y));
  return out;
}

TEST(Avatar, TheFiftyBotPicturesAllDifferAndEachIsAFaceOfItsSkin) {
  const std::uint32_t skins[] = {0xF1CCAA, 0xE0AC80, 0xB07854, 0x785038};
  std::set<std::vector<std::uint32_t>> seen;
  // Skins repeat every four indexes: k = 6 gives 6 % 4 = 2, so 0xB07854.
  for (int k = 0; k < 50; ++k) {
    Server::PngImage picture = Server::PngImage::Avatar("bot" + std::to_string(k), 200);
    seen.insert(Pixels(picture));
    // The face left of the eyes, on every picture, is the skin of its index.
    EXPECT_EQ(picture.At(70, 88), skins[k % 4]) << k;
    // The ground's corner and the shirt differ from the face.
    EXPECT_NE(picture.At(4, 4), skins[k % 4]) << k;
    EXPECT_NE(picture.At(100, 190), picture.At(4, 4)) << k;
  }
  EXPECT_EQ(seen.size(), 50u);
}

TEST(Avatar, AnySeedGivesOneOfTheFiftyAndTheSameSeedTheSamePicture) {
  std::set<std::vector<std::uint32_t>> stock;
  for (int k = 0; k < 50; ++k) stock.insert(Pixels(Server::PngImage::Avatar("bot" + std::to_string(k), 50)));
  // None of these seeds is one of bot0 to bot49, the empty one included.
  for (const char* seed : {"c5db0fd2-96c4-a662-d3a3-ffc3df662d4c", "bot50", "bot-1", "bot007x", "x", ""}) {
    auto picture = Pixels(Server::PngImage::Avatar(seed, 50));
    EXPECT_TRUE(stock.count(picture)) << seed;
    EXPECT_EQ(picture, Pixels(Server::PngImage::Avatar(seed, 50))) << seed;
  }
}

}  // namespace
