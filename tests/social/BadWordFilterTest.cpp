#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "social/BadWordFilter.h"

namespace {

// The list as the site sends it: an empty first entry, words a pattern language would read as
// syntax, a CRLF line, a blank line and the empty entry after the last line feed.
const std::vector<std::string> kList = {"", "salak", "a[b", "c\\d", "(x", "+", "ahmak\r", "   ", "piç", "göt", ""};

TEST(BadWordFilter, FindsListedWordsAsPlainLettersWithTheSpacingRuleAndWordEdges) {
  BadWordFilter filter;
  filter.SetWords(kList);
  EXPECT_EQ(filter.WordCount(), 8u);
  struct Case {
    const char* text;
    bool found;
  } cases[] = {
      {"sen salak mısın", true},   // a word after the list's empty first entry is still found
      {"SALAK", true},
      {"s a   l\ta k", true},      // spaces between the letters do not hide it
      {"SaLaK!", true},
      {"salaklık", false},         // inside a longer word
      {"bisalak", false},
      {"sa-lak", false},           // only white space may sit between the letters
      {"bu a[b olur", true},       // brackets and backslashes are letters here
      {"c\\d", true},
      {"cd", false},
      {"AHMAK", true},             // the CRLF entry lost its carriage return
      {"PİÇ", true},               // Turkish capitals
      {"PIÇ", true},
      {"götür", false},            // a Turkish letter continues the word
      {"göt", true},
      {"merhaba dostum", false},   // the blank entries match nothing
      {"", false},
      {"   ", false},
  };
  for (const auto& c : cases) EXPECT_EQ(filter.Contains(c.text), c.found) << c.text;
}

TEST(BadWordFilter, EmptyOrHostileListsStayCheapAndCorrect) {
  BadWordFilter filter;
  filter.SetWords({"", "", "\n"});
  EXPECT_EQ(filter.WordCount(), 0u);
  EXPECT_FALSE(filter.Contains("salak"));

  // Many long words sharing their letters and a text of nothing but those letters and gaps:
  // a backtracking pattern would try every word at every start and gap.
  std::vector<std::string> hostile;
  for (int i = 0; i < 20000; ++i) hostile.push_back(std::string(55, 'a') + std::to_string(i));
  const std::string tooLong(100, 'b');  // longer than any real word: skipped
  hostile.push_back(tooLong);
  filter.SetWords(hostile);
  EXPECT_EQ(filter.WordCount(), BadWordFilter::kMaxWords);
  std::string text;
  for (int i = 0; i < 200; ++i) text += "a ";
  EXPECT_FALSE(filter.Contains(text));
  EXPECT_FALSE(filter.Contains(tooLong));
  EXPECT_TRUE(filter.Contains("x " + std::string(55, 'a') + "19999"));
}

}  // namespace
