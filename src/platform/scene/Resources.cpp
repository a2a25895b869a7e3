/*
 * Keeps one process-wide table of sprites and texts behind static methods. The built-in sprites
 * are added when the store is first used, while the "bad" text is read from disk only when first
 * asked for. Registering adds to the same maps, and Reset swaps in a fresh store.
 */
#include "platform/scene/Resources.h"

#include <fstream>
#include <map>
#include <sstream>

namespace {

// The words a chat line may not contain when the web site's list cannot be fetched.
constexpr const char* kBuiltInBadWords = "amk\naq\norospu\npiç\nsiktir\nyavşak\npezevenk\nşerefsiz\nibne\ngöt";

struct Store {
  std::map<std::string, Sprite, std::less<>> sprites;
  std::map<std::string, std::string, std::less<>> texts;
  std::string assetsDirectory = ZARVENTO_SOURCE_DIR "/assets";
  bool badLoaded = false;

  Store() { AddBuiltIns(); }

  void AddBuiltIns() {
    for (int card = 1; card <= 52; ++card) AddSprite("Cards/" + std::to_string(card), 250, 350);
    for (int picture = 0; picture < 50; ++picture) AddSprite("PP/" + std::to_string(picture), 256, 256);
    AddSprite("PP/defaultpp", 256, 256);
  }
  void AddSprite(std::string name, int width, int height) {
    // Assigning into the existing map entry keeps pointers from LoadSprite valid when a name is
    // registered again; they then see the new size.
    Sprite& sprite = sprites[name];
    sprite = Sprite{name, width, height};
  }
};

Store& TheStore() {
  static Store store;
  return store;
}

}  // namespace

const Sprite* Resources::LoadSprite(std::string_view name) {
  auto& sprites = TheStore().sprites;
  auto it = sprites.find(name);
  return it == sprites.end() ? nullptr : &it->second;
}

void Resources::RegisterSprite(std::string name, int width, int height) {
  TheStore().AddSprite(std::move(name), width, height);
}

std::vector<std::string> Resources::SpriteNames() {
  std::vector<std::string> names;
  for (const auto& [name, sprite] : TheStore().sprites) names.push_back(name);
  return names;
}

std::optional<std::string> Resources::LoadText(std::string_view name) {
  Store& store = TheStore();
  // A text registered under this name wins over the file. Otherwise the file is tried once and its
  // content, or the built-in list, is kept for later calls.
  if (name == "bad" && !store.badLoaded && !store.texts.contains("bad")) {
    store.badLoaded = true;
    std::ifstream file(store.assetsDirectory + "/bad.txt", std::ios::binary);
    if (file) {
      std::ostringstream content;
      content << file.rdbuf();
      store.texts["bad"] = content.str();
    } else {
      store.texts["bad"] = kBuiltInBadWords;
    }
  }
  auto it = store.texts.find(name);
  if (it == store.texts.end()) return std::nullopt;
  return it->second;
}

void Resources::RegisterText(std::string name, std::string text) { TheStore().texts[std::move(name)] = std::move(text); }

void Resources::SetAssetsDirectory(std::string directory) {
  Store& store = TheStore();
  store.assetsDirectory = std::move(directory);
  // A "bad" text set through RegisterText is dropped here as well.
  store.texts.erase("bad");  // read again from the new place
  store.badLoaded = false;
}

std::string Resources::assetsDirectory() { return TheStore().assetsDirectory; }

void Resources::Reset() {
  Store& store = TheStore();
  // The chosen directory survives the reset. The new store has no texts and a cleared badLoaded,
  // so the next request for "bad" reads the file again.
  std::string directory = store.assetsDirectory;
  store = Store();
  store.assetsDirectory = directory;
}
