#pragma once
// Small builders for screen elements in the 1080×1920 reference canvas. Positions are the
// offset of the element's centre from its parent's centre (y up), sizes in canvas units; every
// element a player can tap gets a ButtonLogger beside its Button.
#include <string>

#include "platform/scene/Color.h"

class GameObject;
class Text;
class Image;
class Button;

namespace Ui {

inline constexpr Color kPanel = Color::FromBytes(24, 60, 44);
inline constexpr Color kPanelDark = Color::FromBytes(14, 36, 26, 235);
// The box of a popup or a dialog: opaque, so nothing of the screen behind reads through it.
inline constexpr Color kPopupBox = Color::FromBytes(14, 36, 26);
inline constexpr Color kButton = Color::FromBytes(230, 160, 40);
inline constexpr Color kButtonDark = Color::FromBytes(70, 90, 80);
inline constexpr Color kText = Color::white();
inline constexpr Color kGold = Color::FromBytes(255, 209, 58);
inline constexpr Color kShade = Color::FromBytes(0, 0, 0, 150);
inline constexpr Color kMuted = Color::FromBytes(196, 220, 208);

// The type scale (reference pixels; docs/style-guide.md). Nothing on screen is smaller than kSmall.
inline constexpr int kDisplay = 96;
inline constexpr int kTitle = 60;
inline constexpr int kHeading = 48;
inline constexpr int kBody = 40;
inline constexpr int kCaption = 32;
inline constexpr int kSmall = 26;
inline constexpr int kMinText = 24;

// A screen root (a canvas); `active` as it starts.
GameObject* Screen(const std::string& name, bool active);
// An element with a rectangle and nothing drawn.
GameObject* Element(const std::string& name, GameObject* parent, float x, float y, float w, float h);
// An element stretched over its parent.
GameObject* Fill(const std::string& name, GameObject* parent);
// A coloured rectangle, or a picture when `sprite` is given; it blocks taps behind it unless
// `blocksTaps` is off.
Image* Panel(const std::string& name, GameObject* parent, float x, float y, float w, float h, Color color,
             const std::string& sprite = "", bool blocksTaps = true);
Text* Label(const std::string& name, GameObject* parent, float x, float y, float w, float h, const std::string& text,
            int fontSize = 40, Color color = kText);
// A rounded panel with a soft shadow (the dialogs' boxes), the screens' backdrop, and an icon.
Image* Box(const std::string& name, GameObject* parent, float x, float y, float w, float h, bool blocksTaps = true);
Image* Backdrop(const std::string& name, GameObject* parent);
Image* Icon(const std::string& name, GameObject* parent, float x, float y, float size, const std::string& icon);
// A button with its label (the child "Label"). kButton makes the gold face, kButtonDark the
// slate one, kPanelDark a plate; any other colour a flat face of that colour.
Button* MakeButton(const std::string& name, GameObject* parent, float x, float y, float w, float h,
                   const std::string& label, Color color = kButton, int fontSize = 44);

}  // namespace Ui
