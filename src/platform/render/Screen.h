#pragma once
// The screen as the game sees it: the drawable size in pixels (the 9:16 area the renderer draws
// into) and the safe area no notch or status bar covers, in pixels with the origin at the
// lower-left corner. On a desktop the safe area is the whole screen; a simulated notch (for
// trying phone layouts on a desktop) takes a band off the top and, optionally, the bottom.
#include "platform/scene/Rect.h"

class Screen {
 public:
  static int width() { return _width; }
  static int height() { return _height; }
  // The renderer calls it when the window (or the off-screen target) changes size.
  static void SetSize(int width, int height);

  static Rect safeArea();
  // Bands in pixels of the current size; negative values count as 0.
  static void SimulateNotch(int topPixels, int bottomPixels = 0);
  // The notch from the environment variable ZARVENTO_SIMULATE_NOTCH ("TOP" or "TOP,BOTTOM").
  static void SimulateNotchFromEnvironment();

  // Tests: 540×960 and no notch.
  static void Reset();

 private:
  static inline int _width = 540;
  static inline int _height = 960;
  static inline int _notchTop = 0;
  static inline int _notchBottom = 0;
};
