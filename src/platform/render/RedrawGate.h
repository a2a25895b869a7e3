#pragma once
// Whether a frame needs drawing: the window is drawn again only when what it would show differs
// from what it shows. A frame's signature sums up every quad (its picture, corners, texture
// coordinates, tint and clip; a blurred quad also its blur's version), so a tween, a move, a text
// change or a button lighting up under the pointer all change it; window events (exposed,
// resized, shown again) invalidate the frame shown.
#include <cstdint>
#include <vector>

#include "platform/render/DrawItem.h"

class RedrawGate {
 public:
  static uint64_t Signature(const std::vector<DrawItem>& items, int viewportWidth, int viewportHeight);

  // True when `signature` differs from the frame last drawn, or the window was invalidated since;
  // the caller then draws, and this frame becomes the one shown.
  bool ShouldDraw(uint64_t signature);
  void Invalidate() { _stale = true; }

 private:
  bool _stale = true;
  uint64_t _shown = 0;
};
