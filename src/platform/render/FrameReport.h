#pragma once
// What one drawn frame shows, for screenshots' checks and the tests: the pixels, every element
// drawn with where it landed, and which element is in front at each pixel (a pick buffer).
#include <array>
#include <string>
#include <vector>

#include "platform/render/RenderTexture.h"
#include "platform/scene/Rect.h"
#include "platform/scene/Vector2.h"

struct DrawnElement {
  std::string path;  // the scene path of the object drawn ("" for the keyboard strip)
  std::string kind;  // "image", "sprite", "text", "blur", "strip"
  std::string sprite;
  std::string text;
  int missingGlyphs = 0;  // characters of `text` the font has no glyph for
  int pixelSize = 0;      // a text's font size in the frame's pixels, after shrinking to fit
  bool missingSprite = false;
  std::array<Vector2, 4> pixelCorners{};  // in the frame's pixels, y down
  Rect pixelBounds;                       // x, y: the upper-left corner, y down
};

struct FrameReport {
  RenderTexture pixels;
  std::vector<DrawnElement> elements;  // in drawing order
  std::vector<int> front;              // per pixel: the index of the front element, -1 for none

  // The path of the element in front at a frame pixel (y down); empty when none.
  std::string PathAt(int x, int y) const;
  const DrawnElement* Find(const std::string& path) const;
  int TotalMissingGlyphs() const;
};
