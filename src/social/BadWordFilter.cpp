#include "social/BadWordFilter.h"

#include <set>
#include <utility>

namespace {

// UTF-8 to code points; a byte that starts no valid sequence reads as U+FFFD.
std::u32string Decode(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const unsigned char c = static_cast<unsigned char>(text[i]);
    const int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
    char32_t cp = extra == 0 ? c : extra == 1 ? (c & 0x1F) : extra == 2 ? (c & 0x0F) : (c & 0x07);
    bool valid = extra >= 0 && i + extra < text.size();
    for (int k = 1; valid && k <= extra; ++k) {
      const unsigned char next = static_cast<unsigned char>(text[i + k]);
      valid = (next & 0xC0) == 0x80;
      cp = (cp << 6) | (next & 0x3F);
    }
    if (!valid) {
      out.push_back(0xFFFD);
      ++i;
      continue;
    }
    out.push_back(cp);
    i += extra + 1;
  }
  return out;
}

// One letter case for Latin and Turkish letters. The dotted and dotless i are one letter here,
// so "PİÇ", "PIÇ" and "piç" are the same word.
char32_t Fold(char32_t c) {
  if (c >= 'A' && c <= 'Z') return c == 'I' ? U'i' : c - 'A' + 'a';
  if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return c + 0x20;  // Latin-1 capitals: Ç, Ö, Ü, Â, Î, Û…
  switch (c) {
    case U'İ': case U'ı': return U'i';
    case U'Ş': return U'ş';
    case U'Ğ': return U'ğ';
    default: return c;
  }
}

bool IsSpace(char32_t c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r' || c == 0xA0 || c == 0x3000 ||
         (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F || c == 0xFEFF;
}

// Letters, digits and "_" of any script: a Turkish letter inside a word is not a word's edge.
bool IsWordLetter(char32_t c) {
  if (c < 0x80) return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
  return !IsSpace(c);
}

std::u32string Prepared(std::string_view text) {
  std::u32string letters = Decode(text);
  for (char32_t& c : letters) c = Fold(c);
  return letters;
}

}  // namespace

int BadWordFilter::Child(int node, char32_t letter) const {
  auto it = _children.find((static_cast<unsigned long long>(node) << 21) | letter);
  return it == _children.end() ? -1 : it->second;
}

int BadWordFilter::AddChild(int node, char32_t letter) {
  const unsigned long long key = (static_cast<unsigned long long>(node) << 21) | letter;
  auto [it, added] = _children.emplace(key, static_cast<int>(_nodes.size()));
  if (added) _nodes.push_back(Node{});
  return it->second;
}

void BadWordFilter::SetWords(const std::vector<std::string>& words) {
  _nodes.assign(1, Node{});
  _children.clear();
  _wordCount = 0;
  for (const std::string& entry : words) {
    if (_wordCount >= kMaxWords) break;
    std::u32string word = Prepared(entry);
    std::size_t first = 0, last = word.size();
    while (first < last && IsSpace(word[first])) ++first;
    while (last > first && IsSpace(word[last - 1])) --last;
    if (first == last || last - first > kMaxWordLetters) continue;
    int node = 0;
    for (std::size_t i = first; i < last; ++i) node = AddChild(node, word[i] & 0x1FFFFF);
    if (!_nodes[node].isEnd) {
      _nodes[node].isEnd = true;
      ++_wordCount;
    }
  }
}

bool BadWordFilter::Contains(std::string_view text) const {
  if (_wordCount == 0) return false;
  const std::u32string t = Prepared(text);
  const std::size_t n = t.size();
  auto wordAt = [&](std::size_t i) { return i < n && IsWordLetter(t[i]); };
  auto boundary = [&](std::size_t i) { return (i > 0 && IsWordLetter(t[i - 1])) != wordAt(i); };
  // (tree node, position after its last letter): each pair is looked at once per start.
  std::set<std::pair<int, std::size_t>> seen;
  std::vector<std::pair<int, std::size_t>> pending;
  for (std::size_t start = 0; start < n; ++start) {
    if (!boundary(start)) continue;
    const int first = Child(0, t[start]);
    if (first < 0) continue;
    seen.clear();
    pending.assign(1, {first, start + 1});
    while (!pending.empty()) {
      auto [node, at] = pending.back();
      pending.pop_back();
      if (!seen.insert({node, at}).second) continue;
      if (_nodes[node].isEnd && boundary(at)) return true;
      // The next letter, after any run of white space (the gap the spacing rule allows).
      for (std::size_t next = at; next < n; ++next) {
        const int child = Child(node, t[next]);
        if (child >= 0) pending.emplace_back(child, next + 1);
        if (!IsSpace(t[next])) break;
      }
    }
  }
  return false;
}
