#include "net/ucss/DownloadImageManager.h"

#include <map>
#include <memory>

#include "net/ucss/PendingPicture.h"
#include "platform/http/ImageCache.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/ObjectRef.h"
#include "platform/scene/Resources.h"

namespace {
std::unique_ptr<ImageCache>& CacheSlot() {
  static std::unique_ptr<ImageCache> cache;
  return cache;
}

// The address each image element asked for last: a row reused for another player must not get
// the earlier player's picture when that download ends later.
std::map<const Image*, std::string>& Latest() {
  static std::map<const Image*, std::string> latest;
  return latest;
}

const std::string& DefaultPicture() {
  // Loaded once, on first use.
  static const std::string name = [] {
    const Sprite* sprite = Resources::LoadSprite(DownloadImageManager::kDefaultPicture);
    return sprite ? sprite->name : std::string(DownloadImageManager::kDefaultPicture);
  }();
  return name;
}
}  // namespace

void DownloadImageManager::SetCacheFolder(const std::string& folder) { CacheSlot() = std::make_unique<ImageCache>(folder); }

ImageCache& DownloadImageManager::Cache() {
  if (!CacheSlot()) CacheSlot() = std::make_unique<ImageCache>("");
  return *CacheSlot();
}

void DownloadImageManager::GetImage(const std::string& url, Image* image) {
  if (!image) return;
  image->sprite = DefaultPicture();
  GameObject* object = image->gameObject();
  auto* pending = object ? object->GetComponent<PendingPicture>() : nullptr;
  if (!object || !object->activeInHierarchy()) {
    Latest().erase(image);
    // Nothing is downloaded for a hidden image, but the picture comes when it is shown.
    if (!object || !object->isInScene() || object->isDestroyed()) return;
    if (!pending) pending = object->AddComponent<PendingPicture>();
    pending->image = image;
    pending->url = url;
    return;
  }
  if (pending) pending->url.clear();  // this request replaces the one that waited
  Latest()[image] = url;
  ObjectRef<Image> target(image);
  Cache().Load(url, [target, image, url](const CachedPicture* picture) {
    auto latest = Latest().find(image);
    bool current = latest != Latest().end() && latest->second == url;
    if (current) Latest().erase(latest);
    Image* alive = target.get();
    if (!picture || !alive || !current) return;
    if (!Resources::HasSprite(picture->name)) Resources::RegisterSprite(picture->name, picture->width, picture->height);
    alive->sprite = picture->name;
  });
}
