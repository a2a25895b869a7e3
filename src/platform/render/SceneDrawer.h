#pragma once
// Turns the scene into a list of quads: world objects with a SpriteRenderer (by depth, a smaller
// z in front, ties in tree order), then every canvas in tree order, each element before its
// children (Image, then Text). Alpha multiplies down CanvasGroups; a ScrollView clips what lies
// below it to its rectangle; turning about x or y narrows an element by |cos| (a card shows its
// face between 90 and 270 degrees about y).
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/render/DrawItem.h"
#include "platform/scene/Matrix2D.h"
#include "platform/scene/Rect.h"
#include "platform/scene/Text.h"

class GameObject;
class SpriteCache;
class TextCache;


class SceneDrawer {
 public:
  // Where the pointer is (reference canvas units) and whether it is held; Input keeps it. A
  // button's face shows it: brighter while the pointer is over it, darker and a little smaller
  // while it is held there, dimmed while the button is not interactable.
  struct Pointer {
    bool known = false;
    bool held = false;
    Vector2 position;
  };
  static Pointer pointer;
  enum class ButtonState { Normal, Hover, Pressed, Disabled };
  // The state a button face with this rectangle shows for the pointer.
  static ButtonState StateOf(bool interactable, Rect canvasRect, const Pointer& pointer);
  // The tint and the scale of a face in that state.
  static Color Tinted(Color color, ButtonState state);
  static float ScaleOf(ButtonState state) { return state == ButtonState::Pressed ? 0.95f : 1.0f; }

  struct Viewport {
    float x = 0, y = 0, width = 540, height = 960;  // target pixels
  };

  SceneDrawer(SpriteCache& sprites, TextCache& texts) : _sprites(sprites), _texts(texts) {}

  // Appends the frame's quads; with `details` the report fields (sprite names, texts) too.
  void Build(const Viewport& viewport, std::vector<DrawItem>& out, bool details);

  // Overlays (the keyboard strip): axis-aligned pieces in canvas units.
  void AddRect(std::vector<DrawItem>& out, Rect canvasRect, Color color, const std::string& sprite = "");
  void AddLabel(std::vector<DrawItem>& out, Rect canvasRect, const std::string& text, int fontSize, Color color, bool bold,
                TextAlignment alignment = TextAlignment::MiddleCenter);

  // The end of `text` that fits `canvasWidth` on one line at that size: a one-line field
  // scrolls to its caret, so its start drops off (a whole character at a time).
  std::string TailThatFits(const std::string& text, int fontSize, bool bold, float canvasWidth);

  void SetViewport(const Viewport& viewport) { _viewport = viewport; }
  Vector2 CanvasToPixel(Vector2 canvasPoint) const;
  float PixelsPerCanvasUnit() const { return _viewport.height / 1920.0f; }

 private:
  struct Local {
    const Matrix2D* toCanvas;  // local units to canvas units
    float squashX, squashY;    // |cos| of the turns about y and x
  };
  void DrawNode(const GameObject& object, float alpha, bool clipped, SDL_Rect clip, std::vector<DrawItem>& out);
  void DrawWorld(std::vector<DrawItem>& out);
  void AddImage(const GameObject& object, const Local& local, Rect rect, float alpha, bool clipped, SDL_Rect clip, std::vector<DrawItem>& out);
  void AddText(const GameObject& object, const Local& local, Rect rect, const Text& text, float alpha, bool clipped, SDL_Rect clip,
               std::vector<DrawItem>& out);
  // A quad of the local rectangle `r` with texture coordinates `uv` (u0, v0, u1, v1; v down).
  DrawItem Quad(const GameObject* object, const Local& local, Rect r, Rect uv) const;
  int BestFitSize(const Text& text, Rect rect, int pixelSize);

  SpriteCache& _sprites;
  TextCache& _texts;
  Viewport _viewport;
  bool _details = false;
  std::unordered_map<std::string, int> _bestFit;
};
