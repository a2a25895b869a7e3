#pragma once
// The blur shader (UIBlur's, among the screens). Pass 0 copies (resampling to the destination's
// size); the pairs 1 and 2, 3 and 4, 5 and 6 are the horizontal and vertical halves of a Gaussian
// blur with 5, 9 and 13 taps (the small, medium and big kernels), the taps "_Radius" pixels apart.
// With the keyword "GAMMA_CORRECTION" the taps are averaged in linear light (the frame is sRGB),
// which keeps bright edges from darkening.
#include "platform/render/Material.h"

class BlurShader : public IShader {
 public:
  static constexpr int kPasses = 7;
  static const BlurShader& Instance();

  int passCount() const override { return kPasses; }
  void Blit(const RenderTexture& source, RenderTexture& destination, const Material& material, int pass) const override;
  // Taps on each side of the centre for a blur pass (1..6); 0 for the copy pass.
  static int TapsEachSide(int pass);
};
