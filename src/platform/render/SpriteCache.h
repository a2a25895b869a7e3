#pragma once
// The pictures as textures of one SDL renderer, made on first use: generated artwork by name,
// downloaded pictures ("Remote/…") decoded from the bytes the picture source hands over.
// A name that yields no picture is remembered as missing until the source may have it.
#include <functional>
#include <map>
#include <memory>
#include <string>

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
class RenderTexture;

struct SpriteTexture {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  int border = 0;  // nine-slice border in texture pixels; 0 stretches the whole picture
};

class SpriteCache {
 public:
  explicit SpriteCache(SDL_Renderer* renderer) : _renderer(renderer) {}
  ~SpriteCache();
  SpriteCache(const SpriteCache&) = delete;
  SpriteCache& operator=(const SpriteCache&) = delete;

  // Null when no picture has that name.
  const SpriteTexture* Get(const std::string& name);
  void SetPictureSource(std::function<const std::string*(const std::string& name)> source) { _pictureSource = std::move(source); }

  // The texture showing `image` under `key`, uploaded again when `version` changed.
  SDL_Texture* Upload(const void* key, unsigned version, const RenderTexture& image);

  // Textures made so far (the benchmark reports it).
  int size() const { return static_cast<int>(_textures.size()); }

 private:
  SpriteTexture FromSurface(SDL_Surface* surface, int border);

  struct Uploaded {
    SDL_Texture* texture = nullptr;
    unsigned version = 0;
    int width = 0;
    int height = 0;
  };

  SDL_Renderer* _renderer;
  std::map<std::string, SpriteTexture> _textures;  // a null texture: known to be missing
  std::map<const void*, Uploaded> _uploads;
  std::function<const std::string*(const std::string&)> _pictureSource;
};
