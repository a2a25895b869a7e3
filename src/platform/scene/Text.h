#pragma once
// A label drawn in its element's rectangle. Text does not catch taps unless raycastTarget is set
// (labels on buttons let the tap through to the button).
#include <string>

#include "platform/scene/Color.h"
#include "platform/scene/Component.h"

enum class TextAlignment {
  UpperLeft, UpperCenter, UpperRight,
  MiddleLeft, MiddleCenter, MiddleRight,
  LowerLeft, LowerCenter, LowerRight,
};

class Text : public Cloneable<Text> {
 public:
  std::string text;
  int fontSize = 40;
  Color color = Color::black();
  TextAlignment alignment = TextAlignment::MiddleCenter;
  bool bold = false;
  // Shrinks the font (down to a sixth of fontSize) until the text fits its rectangle.
  bool bestFit = false;
  bool raycastTarget = false;
};
