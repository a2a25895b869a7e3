/*
 * Shrinks the drawn frame, blurs it by blitting back and forth between two textures and hands the
 * result to the UI material.
 */
#include "screens/UIBlur.h"

#include <memory>

#include "platform/render/BlurShader.h"
#include "platform/render/Material.h"
#include "platform/render/RenderTexture.h"

Material& UIBlur::BlurMaterial() {
  static Material builtIn(&BlurShader::Instance());
  return blurMaterial ? *blurMaterial : builtIn;
}

void UIBlur::OnRenderImage(const RenderTexture& frame) {
  if (!UIMaterial) return;
  Material& blur = BlurMaterial();
  const IShader* shader = blur.shader();
  if (!shader || frame.empty()) return;

  // The clamp keeps the shift count valid. Each step halves both sides: 1920x1080 at downsample 2
  // becomes 480x270.
  int shift = downsample < 0 ? 0 : (downsample > 15 ? 15 : downsample);
  int width = frame.width() >> shift, height = frame.height() >> shift;
  if (width < 1) width = 1;
  if (height < 1) height = 1;
  auto result = std::make_shared<RenderTexture>(width, height);
  result->CopyScaledFrom(frame);

  if (gammaCorrection) blur.EnableKeyword(kGammaCorrection);
  else blur.DisableKeyword(kGammaCorrection);
  RenderTexture second(width, height);
  int pass = FirstPass(kernelSize);
  for (int i = 0; i < iterations; ++i) {
    // With interpolation 1.5, three iterations use radii 1.5, 3 and 4.5.
    blur.SetFloat(kRadius, interpolation * static_cast<float>(i + 1));
    shader->Blit(*result, second, blur, pass);
    // Each round ends back in result, so zero iterations still give the shrunken copy.
    shader->Blit(second, *result, blur, pass + 1);
  }
  UIMaterial->SetTexture(kBlurTexture, std::move(result));
}

std::vector<UIBlur*> UIBlur::Active() {
  std::vector<UIBlur*> found;
  for (IFrameEffect* effect : IFrameEffect::Active())
    if (auto* blur = dynamic_cast<UIBlur*>(effect)) found.push_back(blur);
  return found;
}
