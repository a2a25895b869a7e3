#pragma once
// Put beside an Image: the image is drawn with `material`. When the material holds
// "_BlurTexture" (UIBlur fills it), the element shows the blurred frame at its place on screen,
// tinted by the image's colour, instead of its picture.
#include "platform/scene/Component.h"

class Material;

class ImageMaterial : public Cloneable<ImageMaterial> {
 public:
  Material* material = nullptr;
};
