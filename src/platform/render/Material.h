#pragma once
// A shader with its settings: named floats, named textures and switched keywords. Image effects
// blit through a material's passes; a screen element drawn with a material that holds
// "_BlurTexture" shows that texture behind it (see ImageMaterial).
#include <map>
#include <memory>
#include <set>
#include <string>

class Material;
class RenderTexture;

class IShader {
 public:
  virtual ~IShader() = default;
  virtual int passCount() const = 0;
  // Renders `source` into `destination` (same size or not) with pass `pass` of the shader.
  virtual void Blit(const RenderTexture& source, RenderTexture& destination, const Material& material, int pass) const = 0;
};

class Material {
 public:
  explicit Material(const IShader* shader = nullptr) : _shader(shader) {}

  const IShader* shader() const { return _shader; }

  void SetFloat(const std::string& name, float value) { _floats[name] = value; }
  float GetFloat(const std::string& name, float fallback = 0) const;
  bool HasFloat(const std::string& name) const { return _floats.contains(name); }

  void SetTexture(const std::string& name, std::shared_ptr<const RenderTexture> texture);
  std::shared_ptr<const RenderTexture> GetTexture(const std::string& name) const;
  // Grows whenever a texture is set, so the renderer knows when to upload it again.
  unsigned textureVersion() const { return _textureVersion; }

  void EnableKeyword(const std::string& keyword) { _keywords.insert(keyword); }
  void DisableKeyword(const std::string& keyword) { _keywords.erase(keyword); }
  bool IsKeywordEnabled(const std::string& keyword) const { return _keywords.contains(keyword); }

 private:
  const IShader* _shader;
  std::map<std::string, float> _floats;
  std::map<std::string, std::shared_ptr<const RenderTexture>> _textures;
  std::set<std::string> _keywords;
  unsigned _textureVersion = 0;
};
