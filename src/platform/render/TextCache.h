#pragma once
// Texts as textures of one SDL renderer, in DejaVu Sans (regular and bold): broken into lines
// to a width, each line aligned in the block, white (the draw tints them). Kept while used;
// textures unused for a few seconds of frames are freed.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/loop/Result.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

struct TextImage {
  SDL_Texture* texture = nullptr;
  int width = 0;
  int height = 0;
  int missingGlyphs = 0;
};

class TextCache {
 public:
  enum class Align { Left, Center, Right };

  explicit TextCache(SDL_Renderer* renderer) : _renderer(renderer) {}
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  // Checks the fonts open; an error names the missing file.
  Status Open(const std::string& regularPath, const std::string& boldPath);

  // The lines `text` takes at that size when no line may be wider than maxWidth (0: no limit);
  // newlines always break.
  std::vector<std::string> Wrap(const std::string& text, int pixelSize, bool bold, int maxWidth);
  // Width and height of the wrapped block, in pixels.
  void Measure(const std::string& text, int pixelSize, bool bold, int maxWidth, int& width, int& height);
  // Null for an empty text or no font.
  const TextImage* Get(const std::string& text, int pixelSize, bool bold, int maxWidth, Align align);
  // Characters of `text` the font draws no glyph for (an invalid UTF-8 byte counts as one).
  int MissingGlyphs(std::string_view text, bool bold);
  // Decodes UTF-8; invalid bytes become U+FFFD.
  static std::vector<char32_t> CodePoints(std::string_view text);

  // Called once a frame: frees what has not been used for a while.
  void EndFrame();
  int size() const { return static_cast<int>(_images.size()); }

 private:
  TTF_Font* Font(int pixelSize, bool bold);
  struct Entry {
    TextImage image;
    long long lastUsed = 0;
  };

  SDL_Renderer* _renderer;
  std::string _paths[2];
  std::map<std::pair<int, bool>, TTF_Font*> _fonts;
  std::map<std::string, Entry> _images;
  long long _frame = 0;
};
