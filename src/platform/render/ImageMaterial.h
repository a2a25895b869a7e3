#pragma once
// Put beside an Image: the image is drawn with `material`. When the material holds
// "_BlurTexture" (a frame effect fills it, see IFrameEffect), the element shows that texture at
// its place on screen, tinted by the image's colour, instead of its picture.
#include "platform/scene/Component.h"

class Material;

class ImageMaterial : public Cloneable<ImageMaterial> {
 public:
  static constexpr const char* kBlurTexture = "_BlurTexture";
  Material* material = nullptr;
};
