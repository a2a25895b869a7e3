#pragma once
// Named pictures and text assets that ship with the app. Built in: "Cards/1".."Cards/52",
// "PP/0".."PP/49", "PP/defaultpp"; the artwork generator registers more. Text "bad" (the
// fallback forbidden-word list) comes from assets/bad.txt when present, else a small built-in
// list.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Sprite.h"

class Resources {
 public:
  // Null when no picture has that name. The pointer stays valid until Reset.
  static const Sprite* LoadSprite(std::string_view name);
  static bool HasSprite(std::string_view name) { return LoadSprite(name) != nullptr; }
  static void RegisterSprite(std::string name, int width, int height);
  static std::vector<std::string> SpriteNames();

  static std::optional<std::string> LoadText(std::string_view name);
  static void RegisterText(std::string name, std::string text);

  // Where assets/ lies (default: the source tree's assets/).
  static void SetAssetsDirectory(std::string directory);
  static std::string assetsDirectory();

  // Tests: only the built-in assets again.
  static void Reset();
};
