#pragma once
// One textured (or flat) quad of a frame, in target pixels (y down), in drawing order.
#include <array>
#include <string>

#include <SDL_rect.h>

#include "platform/scene/Color.h"
#include "platform/scene/Vector2.h"

class GameObject;
class Material;
struct SDL_Texture;

struct DrawItem {
  enum class Kind { Quad, Blur };
  Kind kind = Kind::Quad;
  const GameObject* object = nullptr;
  SDL_Texture* texture = nullptr;  // null: a flat colour
  // Corners in the order lower-left, upper-left, upper-right, lower-right of the element.
  std::array<Vector2, 4> corners{};
  std::array<Vector2, 4> uv{};
  Color color;  // straight alpha, the tint times every alpha above
  bool clipped = false;
  SDL_Rect clip{0, 0, 0, 0};
  const Material* blurMaterial = nullptr;  // Kind::Blur: shows this material's "_BlurTexture"
  // What the frame report says about it.
  const char* reportKind = "image";
  std::string sprite;
  std::string text;
  int missingGlyphs = 0;
  int pixelSize = 0;  // a text's font size in pixels
  bool missingSprite = false;
};
