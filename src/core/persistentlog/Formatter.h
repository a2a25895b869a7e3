#pragma once
// Text helpers of the log file's columns.
#include <string>
#include <string_view>

namespace Orvella::PersistentLog {

class Formatter {
 public:
  // n spaces; nothing for n of 0 or less.
  static std::string Space(int n);
  // "[ " + s + spaces up to `size` + "]": size = length + 2 gives "[ s ]"; a size too small gives
  // no trailing spaces ("[ MESSAGE]").
  static std::string AlignLeftBetweenBrackets(std::string_view s, int size);
  static void AppendAlignLeftBetweenBrackets(std::string& out, std::string_view s, int size);
};

}  // namespace Orvella::PersistentLog
