/*
 * Looks up a material's named values; a name never set gives the fallback or null, and adds no
 * entry.
 */
#include "platform/render/Material.h"

#include "platform/render/RenderTexture.h"

float Material::GetFloat(const std::string& name, float fallback) const {
  auto it = _floats.find(name);
  return it == _floats.end() ? fallback : it->second;
}

void Material::SetTexture(const std::string& name, std::shared_ptr<const RenderTexture> texture) {
  _textures[name] = std::move(texture);
  // Counts even when the same texture is set again, as its pixels may have been redrawn.
  ++_textureVersion;
}

std::shared_ptr<const RenderTexture> Material::GetTexture(const std::string& name) const {
  auto it = _textures.find(name);
  return it == _textures.end() ? nullptr : it->second;
}
