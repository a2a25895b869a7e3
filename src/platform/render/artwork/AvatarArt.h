#pragma once
// Stock profile pictures, 256×256: a smiling figure on a coloured ground; the index picks the
// ground's hue, the skin, the hair and the shirt, so the fifty pictures all differ. The default
// picture is a smiling guest in a gold shirt on teal.
struct SDL_Surface;

class AvatarArt {
 public:
  static constexpr int kSize = 256;
  static constexpr int kStock = 50;

  // index 0..kStock-1; null outside.
  static SDL_Surface* Stock(int index);
  static SDL_Surface* Default();
};
