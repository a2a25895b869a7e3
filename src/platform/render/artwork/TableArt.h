#pragma once
// The rooms' pictures: a portrait felt table per room (540×960, drawn stretched over the whole
// screen) and a round chip-like icon per room (256×256) with the room's number. The felt's tint
// and the icon's colour cycle through eight shades, the first a classic green.
struct SDL_Surface;

class TableArt {
 public:
  static constexpr int kBackgroundWidth = 540;
  static constexpr int kBackgroundHeight = 960;
  static constexpr int kIconSize = 256;

  static SDL_Surface* Background(int room);
  static SDL_Surface* RoomIcon(int room);
};
