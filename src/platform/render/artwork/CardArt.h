#pragma once
// The 52 card faces and the card back, 250×350 pixels: a cream card with the rank and suit in
// two corners (the rank 54 pixels tall, so it reads in the hand of a 540×960 window), pips for
// 2-10 and one large suit for the ace in the middle column, clear of the indices, and for the
// court cards a framed double-ended bust with a face: the king crowned and bearded, the queen
// with a tiara and long hair, the jack in a plumed cap.
#include "platform/render/artwork/Painter.h"

struct SDL_Surface;

class CardArt {
 public:
  static constexpr int kWidth = 250;
  static constexpr int kHeight = 350;

  // cardNo 1..52 as the server numbers cards; null outside.
  static SDL_Surface* Face(int cardNo);
  static SDL_Surface* Back();
  // The suit of 1..52: 0 clubs (Sinek), 1 diamonds (Karo), 2 hearts (Kupa), 3 spades (Maça).
  static int SuitOf(int cardNo) { return (cardNo - 1) / 13; }
  // The rank's label: "A", "2".."10", "J", "Q", "K".
  static const char* RankLabel(int cardNo);
  // The suit's shape in unit coordinates (-0.5..0.5, y down).
  static Painter::Sdf SuitShape(int suit);
};
