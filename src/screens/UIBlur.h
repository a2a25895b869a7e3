#pragma once
// Gives the screen a blurred copy of the frame to show behind panels. For every frame drawn
// while it is enabled (and UIMaterial is set) the renderer hands it the frame as drawn so far;
// it shrinks the frame by 2^downsample, blurs it `iterations` times with the kernel's pass pair
// of blurMaterial's shader (the radius growing by `interpolation` each time) and sets the result
// as "_BlurTexture" of UIMaterial. The frame itself goes on to the screen unchanged.
#include "platform/render/IFrameEffect.h"
#include "platform/render/ImageMaterial.h"
#include "platform/scene/Behaviour.h"

class Material;
class RenderTexture;

enum class BlurKernelSize { Small = 0, Medium = 1, Big = 2 };

class UIBlur : public Cloneable<UIBlur, Behaviour>, public IFrameEffect {
 public:
  static constexpr const char* kRadius = "_Radius";
  static constexpr const char* kBlurTexture = ImageMaterial::kBlurTexture;
  static constexpr const char* kGammaCorrection = "GAMMA_CORRECTION";

  BlurKernelSize kernelSize = BlurKernelSize::Small;
  float interpolation = 1;
  int downsample = 1;
  int iterations = 1;
  bool gammaCorrection = true;
  // Null: the built-in blur shader's material.
  Material* blurMaterial = nullptr;
  Material* UIMaterial = nullptr;

  bool WantsFrame() const override { return isActiveAndEnabled() && UIMaterial; }
  void OnRenderImage(const RenderTexture& frame) override;
  // The shader passes of the kernel: {1, 2}, {3, 4} or {5, 6}.
  static int FirstPass(BlurKernelSize kernel) { return 1 + 2 * static_cast<int>(kernel); }
  // Every enabled, active UIBlur of the scene that has a UIMaterial.
  static std::vector<UIBlur*> Active();

 private:
  Material& BlurMaterial();
};
