#pragma once
// An effect on the drawn frame, put on an object of the scene: once per frame, before the first
// element that shows an effect's result (an Image with an ImageMaterial), the renderer hands every
// active effect of the scene the frame as drawn so far. The frame itself goes on unchanged.
#include <vector>

class RenderTexture;

class IFrameEffect {
 public:
  virtual ~IFrameEffect() = default;
  // Whether the effect wants this frame (enabled, active and with somewhere to put its result).
  virtual bool WantsFrame() const = 0;
  virtual void OnRenderImage(const RenderTexture& frame) = 0;

  // Every effect of the scene that wants the frame, in the scene's order (roots first to last,
  // each object before its children); inactive or destroyed objects and their children are skipped.
  static std::vector<IFrameEffect*> Active();
};
