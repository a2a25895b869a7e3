#pragma once
// The game's colours, for the artwork and for the scene assembly's plain-colour panels.
#include "platform/scene/Color.h"

namespace Palette {
inline constexpr Color Felt = Color::FromBytes(20, 104, 62);
inline constexpr Color FeltDark = Color::FromBytes(9, 58, 34);
inline constexpr Color Gold = Color::FromBytes(244, 197, 66);
inline constexpr Color GoldDark = Color::FromBytes(196, 138, 26);
inline constexpr Color Cream = Color::FromBytes(251, 248, 238);
inline constexpr Color Navy = Color::FromBytes(19, 36, 58);
inline constexpr Color NavyLight = Color::FromBytes(44, 72, 108);
inline constexpr Color CardRed = Color::FromBytes(200, 16, 46);
inline constexpr Color CardBlack = Color::FromBytes(26, 26, 26);
inline constexpr Color Green = Color::FromBytes(46, 160, 84);
inline constexpr Color Red = Color::FromBytes(206, 52, 52);
inline constexpr Color Shadow = Color::FromBytes(0, 0, 0, 110);
// The screens' surfaces, darkest first: the backdrop, panels and plates, the secondary button.
inline constexpr Color Ink = Color::FromBytes(8, 30, 20);
inline constexpr Color Surface = Color::FromBytes(30, 78, 56);
inline constexpr Color SurfaceDark = Color::FromBytes(16, 46, 33);
inline constexpr Color Slate = Color::FromBytes(70, 104, 92);
inline constexpr Color SlateDark = Color::FromBytes(38, 62, 54);
inline constexpr Color TextMuted = Color::FromBytes(196, 220, 208);
}  // namespace Palette
