#pragma once
// The on-screen keyboard as the window shows it: while the keyboard service is open, a strip at
// the bottom of the screen with the text typed so far, the character count against the limit,
// and "Tamam" / "İptal"; for a number pad, a grid of digits with "Sil" (erase) under it. Letters
// come from the physical keyboard (SDL text input); the pad's keys are tapped.
#include <string>
#include <vector>

#include "platform/scene/Color.h"
#include "platform/scene/Rect.h"

class IKeyboard;
class SceneDrawer;
struct DrawItem;

class KeyboardStrip {
 public:
  struct Key {
    std::string label;  // what is drawn
    std::string input;  // a digit typed, or "back", "done", "cancel"
    Rect rect;          // in the reference canvas
  };

  // The keyboard service this strip shows (default: PlatformServices::Keyboard()).
  void SetKeyboard(IKeyboard* keyboard) { _keyboard = keyboard; }
  IKeyboard& keyboard() const;
  bool IsOpen() const;

  // The panel and its keys for the keyboard's current state, in canvas units.
  Rect PanelRect() const;
  Rect TextRect() const;
  std::vector<Key> Keys() const;
  // What the text box holds: the text with its caret (the box shows the end that fits on its one
  // line) and, with a limit, "n/limit".
  std::string ShownText() const;
  std::string CounterText() const;

  // The strip's quads, after the scene's (nothing while closed).
  void AppendTo(SceneDrawer& drawer, std::vector<DrawItem>& items) const;

  // A tap at a canvas point while open: true when the strip took it (inside the panel).
  bool Tap(Vector2 canvasPoint);

  static constexpr int kTextSize = 52;
  static constexpr Color kPanelColor = Color(0.09f, 0.12f, 0.17f, 0.96f);
  static constexpr Color kKeyColor = Color(0.22f, 0.27f, 0.35f, 1);
  static constexpr Color kDoneColor = Color(0.16f, 0.55f, 0.30f, 1);
  static constexpr Color kTextBoxColor = Color(0.97f, 0.95f, 0.89f, 1);

 private:
  IKeyboard* _keyboard = nullptr;
};
