#pragma once
// The forbidden-word test of outgoing chat. A word is found in a text when its letters appear
// in order with nothing but white space between them ("s a l a k"), in any letter case, and
// the find starts and ends on a word boundary (a word inside a longer word does not count).
//
// The words come from a downloaded list, so nothing in them is taken as pattern syntax: they
// are matched as plain letters. Empty entries (the list's first, the one a trailing line feed
// leaves, a blank line) and the white space around an entry ("word\r" of a CRLF file) are
// dropped. The words are kept in a letter tree, so one test walks at most one path per start
// and gap choice, whatever the list holds; the list itself is capped in words and length.
#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

class BadWordFilter {
 public:
  static constexpr std::size_t kMaxWords = 20000;
  // Longer entries are skipped: no real word is this long.
  static constexpr std::size_t kMaxWordLetters = 64;

  void SetWords(const std::vector<std::string>& words);
  std::size_t WordCount() const { return _wordCount; }
  // True when any word of the list is found in the text (a find of positive length).
  bool Contains(std::string_view text) const;

 private:
  struct Node {
    bool isEnd = false;
  };
  int Child(int node, char32_t letter) const;
  int AddChild(int node, char32_t letter);

  std::vector<Node> _nodes{Node{}};
  std::unordered_map<unsigned long long, int> _children;
  std::size_t _wordCount = 0;
};
