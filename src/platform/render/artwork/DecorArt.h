#pragma once
// The game's decorations: the pişti and new-round banners, the versus emblem, confetti, the win
// panel's instruments (a trumpet and a drum), the two wheels and their pin, and the UI pieces
// (buttons, panel, round, chip, star).
struct SDL_Surface;

class DecorArt {
 public:
  static SDL_Surface* PistiBanner();
  static SDL_Surface* NewRoundBanner();
  static SDL_Surface* Versus();
  static SDL_Surface* Confetti();
  static SDL_Surface* Trumpet();
  static SDL_Surface* Drum();
  // Twelve 30° slices; slice k's middle is 15 - 30 k degrees (anticlockwise) from the top.
  static SDL_Surface* Wheel(bool prizeWheel);
  static SDL_Surface* WheelPin();
  // kind: "button", "button_dark", "button_green", "button_red", "panel", "plate", "glow",
  // "backdrop", "round", "chip", "star".
  static SDL_Surface* UiPiece(const char* kind);
  // A cream glyph on a clear ground, 128×128, tinted by the element that shows it.
  static SDL_Surface* Icon(const char* kind);
  static const char* const kIcons[7];  // sound_on, sound_off, chat, store, settings, friends, leaderboard
  // One confetti piece, 16×16 white (each piece's tint colours it).
  static SDL_Surface* ConfettiPiece();

  static constexpr int kWheelSize = 600;
};
