#pragma once
// Every picture the game shows, drawn by our own code on first use (nothing is downloaded or
// shipped as a file). Names, as the scene's images use them:
//   Cards/1..Cards/52   card faces (1-13 clubs, 14-26 diamonds, 27-39 hearts, 40-52 spades;
//                       n % 13: 1 ace, 2-10, 11 jack, 12 queen, 0 king); Cards/back
//   PP/0..PP/49         stock profile pictures; PP/defaultpp the empty one
//   Tables/N            the table background of room N (any N; the felt's tint cycles)
//   Rooms/N             the icon of room N
//   Banners/pisti, Banners/newround, Emblems/vs, Effects/confetti,
//   Figures/instrument1, Figures/instrument2 (a trumpet and a drum)
//   Wheels/daily, Wheels/carkifelek   twelve 30° slices, slice k's middle under a pin at the top
//                                     when the wheel is turned to 345 + 30 k degrees; Wheels/pin
//   UI/button, UI/button_dark, UI/button_green, UI/button_red, UI/panel, UI/plate, UI/glow,
//   UI/backdrop, UI/round, UI/chip, UI/star, UI/seat (a free seat)  (the UI/ pictures with corners are drawn
//                       nine-sliced: see NineSliceBorder)
//   Icons/sound_on, Icons/sound_off, Icons/chat, Icons/store, Icons/settings, Icons/friends,
//   Icons/leaderboard; Effects/confettipiece
#include <string>
#include <string_view>
#include <vector>

struct SDL_Surface;

class Artwork {
 public:
  // Names of the fixed catalogue (Tables/ and Rooms/ with the first kRooms rooms).
  static std::vector<std::string> Names();
  static constexpr int kRooms = 12;
  // Registers every name of the catalogue with Resources, with its size.
  static void RegisterAll();
  static bool Draws(std::string_view name);
  // The picture drawn now, 32-bit RGBA; null for a name it does not draw. The caller frees it.
  static SDL_Surface* Draw(std::string_view name);
  // Pixels of each edge kept unstretched when the picture fills a larger rectangle; 0 for none.
  static int NineSliceBorder(std::string_view name);
};
