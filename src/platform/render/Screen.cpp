/*
 * Holds the drawable size and notch bands as static state and derives the safe area from them on
 * request, so a resize needs no extra step.
 */
#include "platform/render/Screen.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

void Screen::SetSize(int width, int height) {
  if (width <= 0 || height <= 0) return;
  _width = width;
  _height = height;
}

Rect Screen::safeArea() {
  // Bands never eat the whole screen, however large the setting.
  int top = std::min(_notchTop, _height / 2);
  int bottom = std::min(_notchBottom, _height / 2);
  // A 540 by 960 screen with bands 60 and 20 gives y 20 and height 880.
  return Rect{0, static_cast<float>(bottom), static_cast<float>(_width), static_cast<float>(_height - top - bottom)};
}

void Screen::SimulateNotch(int topPixels, int bottomPixels) {
  _notchTop = std::max(0, topPixels);
  _notchBottom = std::max(0, bottomPixels);
}

void Screen::SimulateNotchFromEnvironment() {
  const char* value = std::getenv("ZARVENTO_SIMULATE_NOTCH");
  if (!value) return;
  int top = 0, bottom = 0;
  // One number is enough; the bottom then stays 0.
  if (std::sscanf(value, "%d,%d", &top, &bottom) >= 1) SimulateNotch(top, bottom);
}

void Screen::Reset() {
  _width = 540;
  _height = 960;
  _notchTop = 0;
  _notchBottom = 0;
}
