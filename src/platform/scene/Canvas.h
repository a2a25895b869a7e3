#pragma once
// Marks a root as a screen canvas: its subtree is laid out by RectTransforms in the 1080×1920
// reference canvas and drawn over the world. Roots without one are world space (world units,
// an orthographic view 10 units tall centred on the origin).
#include "platform/scene/Component.h"

class Canvas : public Cloneable<Canvas> {};
