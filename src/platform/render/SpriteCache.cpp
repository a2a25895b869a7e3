/*
 * Turns picture names and pixel images into SDL textures and holds on to them between calls. A
 * named picture goes through Get, which takes a surface from the picture source's bytes or from
 * Artwork and hands it to FromSurface. A changing image goes through Upload, which refills one
 * texture per key.
 */
#include "platform/render/SpriteCache.h"

#include <SDL.h>
#include <SDL_image.h>

#include "platform/render/RenderTexture.h"
#include "platform/render/artwork/Artwork.h"

// Must run while the renderer still exists: SDL_DestroyRenderer frees the renderer's textures
// itself.
SpriteCache::~SpriteCache() {
  for (auto& [name, sprite] : _textures)
    if (sprite.texture) SDL_DestroyTexture(sprite.texture);
  for (auto& [key, upload] : _uploads)
    if (upload.texture) SDL_DestroyTexture(upload.texture);
}

// Takes ownership of the surface and frees it, so its size is read first; a null surface gives a
// sprite without a texture.
SpriteTexture SpriteCache::FromSurface(SDL_Surface* surface, int border) {
  SpriteTexture sprite;
  if (!surface) return sprite;
  sprite.texture = SDL_CreateTextureFromSurface(_renderer, surface);
  sprite.width = surface->w;
  sprite.height = surface->h;
  sprite.border = border;
  SDL_FreeSurface(surface);
  if (sprite.texture) SDL_SetTextureBlendMode(sprite.texture, SDL_BLENDMODE_BLEND);
  return sprite;
}

const SpriteTexture* SpriteCache::Get(const std::string& name) {
  if (name.empty()) return nullptr;
  auto it = _textures.find(name);
  if (it != _textures.end() && it->second.texture) return &it->second;
  bool remote = name.rfind("Remote/", 0) == 0;
  // A downloaded picture may arrive later: only generated names are remembered as missing.
  if (it != _textures.end() && !remote) return nullptr;

  SpriteTexture sprite;
  if (remote) {
    const std::string* bytes = _pictureSource ? _pictureSource(name) : nullptr;
    if (!bytes || bytes->empty() || bytes->size() > static_cast<size_t>(INT32_MAX)) return nullptr;
    // The memory is borrowed, not copied, but decoding finishes before Get returns; the 1 makes
    // IMG_Load_RW close rw.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    sprite = FromSurface(rw ? IMG_Load_RW(rw, 1) : nullptr, 0);
  } else if (Artwork::Draws(name)) {
    sprite = FromSurface(Artwork::Draw(name), Artwork::NineSliceBorder(name));
  }
  // A failed picture is stored too. Map nodes stay put, so the returned pointer survives later
  // insertions.
  SpriteTexture& kept = _textures[name] = sprite;
  return kept.texture ? &kept : nullptr;
}

SDL_Texture* SpriteCache::Upload(const void* key, unsigned version, const RenderTexture& image) {
  if (image.empty()) return nullptr;
  Uploaded& upload = _uploads[key];
  if (upload.texture && upload.version == version) return upload.texture;
  // SDL cannot resize a texture, so a new image size needs a new one.
  if (upload.texture && (upload.width != image.width() || upload.height != image.height())) {
    SDL_DestroyTexture(upload.texture);
    upload.texture = nullptr;
  }
  if (!upload.texture) {
    upload.texture = SDL_CreateTexture(_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, image.width(), image.height());
    if (!upload.texture) return nullptr;
    SDL_SetTextureBlendMode(upload.texture, SDL_BLENDMODE_BLEND);
    upload.width = image.width();
    upload.height = image.height();
  }
  // The pitch is in bytes, four per RGBA32 pixel: a row of 100 pixels is 400.
  SDL_UpdateTexture(upload.texture, nullptr, image.data(), image.width() * 4);
  upload.version = version;
  return upload.texture;
}
