/*
 * Hashes what a frame would show into one number and compares it with that of the frame last
 * drawn.
 */
#include "platform/render/RedrawGate.h"

#include <cstring>

#include "platform/render/Material.h"

namespace {

struct Fnv {
  uint64_t value = 1469598103934665603ull;
  void Bytes(const void* data, size_t size) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
      value ^= p[i];
      value *= 1099511628211ull;
    }
  }
  template <class T>
  void Add(const T& v) {
    // Takes raw bytes, so T must have no padding; a whole DrawItem would also bring in the
    // addresses inside its strings.
    Bytes(&v, sizeof v);
  }
};

}  // namespace

uint64_t RedrawGate::Signature(const std::vector<DrawItem>& items, int viewportWidth, int viewportHeight) {
  Fnv h;
  h.Add(viewportWidth);
  h.Add(viewportHeight);
  h.Add(items.size());
  for (const DrawItem& item : items) {
    h.Add(static_cast<int>(item.kind));
    h.Add(item.texture);
    for (const Vector2& c : item.corners) {
      h.Add(c.x);
      h.Add(c.y);
    }
    for (const Vector2& uv : item.uv) {
      h.Add(uv.x);
      h.Add(uv.y);
    }
    h.Add(item.color.r);
    h.Add(item.color.g);
    h.Add(item.color.b);
    h.Add(item.color.a);
    h.Add(item.clipped);
    // An unused clip is left out, so a change in it causes no redraw.
    if (item.clipped) h.Add(item.clip);
    if (item.blurMaterial) h.Add(item.blurMaterial->textureVersion());
  }
  return h.value;
}

bool RedrawGate::ShouldDraw(uint64_t signature) {
  // _stale starts true, so the first frame is drawn whatever its signature.
  if (!_stale && signature == _shown) return false;
  _stale = false;
  _shown = signature;
  return true;
}
