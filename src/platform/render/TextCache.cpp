/*
 * Lays out text and renders it into textures, reusing earlier results. Get looks for a finished
 * block under a key made of the text and its layout; on a miss it counts missing glyphs, breaks
 * the lines with Wrap, renders them and joins them into one texture. Measure goes through the same
 * Wrap, so its line breaks agree with those of Get. Open has to come first because it sets the
 * font paths, and EndFrame advances the counter by which old blocks are judged.
 */
#include "platform/render/TextCache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>

namespace {

// Counted in EndFrame calls: a block last used at frame 10 can go from frame 191 on, since 191 -
// 10 = 181 exceeds 180.
constexpr int kKeepFrames = 180;
constexpr size_t kSoftLimit = 200;

int Clamp(int size) { return std::clamp(size, 1, 400); }

// The rows one line takes: the font's line skip, or more when a glyph reaches above the font's
// ascent (the dot of "İ", the breve of "Ğ") or below its descent, so that nothing is cut.
int LineHeight(TTF_Font* font, const std::string& line) {
  int skip = TTF_FontLineSkip(font);
  int w = 0, h = 0;
  if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
  return std::max(skip, h);
}

}  // namespace

TextCache::~TextCache() {
  for (auto& [key, entry] : _images)
    if (entry.image.texture) SDL_DestroyTexture(entry.image.texture);
  for (auto& [key, font] : _fonts)
    if (font) TTF_CloseFont(font);
}

Status TextCache::Open(const std::string& regularPath, const std::string& boldPath) {
  // The paths go in before the first Font call. Fonts are cached by size and weight, not by path,
  // so a later change would not reach sizes already opened.
  _paths[0] = regularPath;
  _paths[1] = boldPath;
  if (!Font(24, false)) return Error{"cannot open the font " + regularPath + ": " + TTF_GetError()};
  if (!Font(24, true)) return Error{"cannot open the font " + boldPath + ": " + TTF_GetError()};
  return Unit{};
}

TTF_Font* TextCache::Font(int pixelSize, bool bold) {
  auto key = std::make_pair(Clamp(pixelSize), bold);
  auto it = _fonts.find(key);
  if (it != _fonts.end()) return it->second;
  TTF_Font* font = TTF_OpenFont(_paths[bold ? 1 : 0].c_str(), key.first);
  if (font) TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
  // A failed open is stored as null, so the file is not tried again for that size and weight.
  _fonts[key] = font;
  return font;
}

std::vector<char32_t> TextCache::CodePoints(std::string_view text) {
  std::vector<char32_t> out;
  for (size_t i = 0; i < text.size();) {
    unsigned char c = static_cast<unsigned char>(text[i]);
    // The lead byte's high bits give the length: 0xC3 >> 5 is 6, so "é" (C3 A9) takes two bytes,
    // and (0x03 << 6) | 0x29 gives 0xE9. A stray continuation byte gets length 0.
    int length = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    char32_t cp = length == 1 ? c : length == 2 ? c & 0x1F : length == 3 ? c & 0x0F : c & 0x07;
    bool valid = length > 0 && i + length <= text.size();
    for (int k = 1; valid && k < length; ++k) {
      unsigned char next = static_cast<unsigned char>(text[i + k]);
      if ((next & 0xC0) != 0x80) valid = false;
      else cp = (cp << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(0xFFFD);
      // Stepping one byte, not the whole sequence, keeps a good character that follows: E2 82 41
      // gives U+FFFD twice and then "A".
      ++i;
      continue;
    }
    out.push_back(cp);
    i += length;
  }
  return out;
}

int TextCache::MissingGlyphs(std::string_view text, bool bold) {
  // Which glyphs a font has does not depend on its size, so the size that Open has already loaded
  // will do.
  TTF_Font* font = Font(24, bold);
  if (!font) return static_cast<int>(CodePoints(text).size());
  int missing = 0;
  for (char32_t cp : CodePoints(text)) {
    if (cp == '\n' || cp == '\r' || cp == '\t') continue;
    if (cp == 0xFFFD || !TTF_GlyphIsProvided32(font, cp)) ++missing;
  }
  return missing;
}

std::vector<std::string> TextCache::Wrap(const std::string& text, int pixelSize, bool bold, int maxWidth) {
  std::vector<std::string> lines;
  TTF_Font* font = Font(pixelSize, bold);
  auto width = [font](const std::string& s) {
    int w = 0, h = 0;
    if (font && !s.empty()) TTF_SizeUTF8(font, s.c_str(), &w, &h);
    return w;
  };
  size_t start = 0;
  // The <= lets an empty text, or one ending in a newline, yield a final empty line.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    if (maxWidth <= 0 || width(paragraph) <= maxWidth) {
      lines.push_back(paragraph);
    } else {
      std::string line;
      size_t i = 0;
      while (i < paragraph.size()) {
        size_t space = paragraph.find(' ', i);
        std::string word = paragraph.substr(i, space == std::string::npos ? std::string::npos : space - i);
        i = space == std::string::npos ? paragraph.size() : space + 1;
        std::string candidate = line.empty() ? word : line + " " + word;
        // The first word is accepted at any width, so a word wider than maxWidth gets a line of
        // its own, unsplit. With room for "one two" but not for "one two three", the lines are
        // "one two" and "three".
        if (line.empty() || width(candidate) <= maxWidth) {
          line = candidate;
        } else {
          lines.push_back(line);
          line = word;
        }
      }
      lines.push_back(line);
    }
    if (end == std::string::npos) break;
    start = end + 1;
  }
  return lines;
}

void TextCache::Measure(const std::string& text, int pixelSize, bool bold, int maxWidth, int& width, int& height) {
  width = height = 0;
  TTF_Font* font = Font(pixelSize, bold);
  if (!font) return;
  std::vector<std::string> lines = Wrap(text, pixelSize, bold, maxWidth);
  for (const std::string& line : lines) {
    int w = 0, h = 0;
    if (!line.empty()) TTF_SizeUTF8(font, line.c_str(), &w, &h);
    width = std::max(width, w);
    height += LineHeight(font, line);
  }
}

const TextImage* TextCache::Get(const std::string& text, int pixelSize, bool bold, int maxWidth, Align align) {
  if (text.empty()) return nullptr;
  // Clamped before the key is built, so sizes 400 and 900 share one entry.
  pixelSize = Clamp(pixelSize);
  std::string key = text;
  // "Hi" at 24 bold, width 300, centred, gets the key "Hi", this separator, then "24b300a1"; the
  // separator keeps digits at the end of the text apart from the size.
  key += '\x1f';
  key += std::to_string(pixelSize) + (bold ? "b" : "r") + std::to_string(maxWidth) + "a" + std::to_string(static_cast<int>(align));
  auto it = _images.find(key);
  if (it != _images.end()) {
    it->second.lastUsed = _frame;
    return it->second.image.texture ? &it->second.image : nullptr;
  }
  Entry entry;
  entry.lastUsed = _frame;
  entry.image.missingGlyphs = MissingGlyphs(text, bold);
  TTF_Font* font = Font(pixelSize, bold);
  if (font) {
    std::vector<std::string> lines = Wrap(text, pixelSize, bold, maxWidth);
    std::vector<SDL_Surface*> rendered;
    std::vector<int> tops;  // each line's first row in the block
    int blockWidth = 1, blockHeight = 0;
    // Lines are rendered before the block exists because alignment needs the widest one. A blank
    // line has no surface but still takes its height.
    for (const std::string& line : lines) {
      SDL_Surface* s = line.empty() ? nullptr : TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
      rendered.push_back(s);
      tops.push_back(blockHeight);
      if (s) blockWidth = std::max(blockWidth, s->w);
      blockHeight += std::max(LineHeight(font, line), s ? s->h : 0);
    }
    blockHeight = std::max(1, blockHeight);
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, blockWidth, blockHeight, 32, SDL_PIXELFORMAT_RGBA32);
    if (block) {
      // White with zero alpha rather than black keeps the glyph edges from darkening when the
      // texture is scaled with filtering.
      SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
      for (size_t i = 0; i < rendered.size(); ++i) {
        SDL_Surface* s = rendered[i];
        if (!s) continue;
        // In a block 200 wide, a line of 120 starts at 0, 40 or 80 for left, center and right.
        int x = align == Align::Left ? 0 : align == Align::Center ? (blockWidth - s->w) / 2 : blockWidth - s->w;
        SDL_Rect to{x, tops[i], s->w, s->h};
        // Copies the line's alpha as it is instead of blending the line into the transparent
        // block.
        SDL_SetSurfaceBlendMode(s, SDL_BLENDMODE_NONE);
        SDL_BlitSurface(s, nullptr, block, &to);
      }
      entry.image.texture = SDL_CreateTextureFromSurface(_renderer, block);
      if (entry.image.texture) SDL_SetTextureBlendMode(entry.image.texture, SDL_BLENDMODE_BLEND);
      entry.image.width = blockWidth;
      entry.image.height = blockHeight;
      SDL_FreeSurface(block);
    }
    for (SDL_Surface* s : rendered)
      if (s) SDL_FreeSurface(s);
  }
  Entry& kept = _images[key] = entry;
  return kept.image.texture ? &kept.image : nullptr;
}

// A pointer from Get is good until its entry is erased here, so it should not be kept across
// frames. With 200 entries or fewer nothing is freed, however old.
void TextCache::EndFrame() {
  ++_frame;
  if (_images.size() <= kSoftLimit) return;
  for (auto it = _images.begin(); it != _images.end();) {
    if (_frame - it->second.lastUsed > kKeepFrames) {
      if (it->second.image.texture) SDL_DestroyTexture(it->second.image.texture);
      it = _images.erase(it);
    } else {
      ++it;
    }
  }
}
