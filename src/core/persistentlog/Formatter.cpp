/*
 * Builds the bracketed columns of the log, appending to a caller's string or returning a new one.
 */
#include "core/persistentlog/Formatter.h"

namespace Orvella::PersistentLog {

std::string Formatter::Space(int n) { return n > 0 ? std::string(static_cast<size_t>(n), ' ') : std::string(); }

void Formatter::AppendAlignLeftBetweenBrackets(std::string& out, std::string_view s, int size) {
  out += "[ ";
  out += s;
  // Signed, so a long text gives a negative pad instead of wrapping: "DATE" with 12 gets 7 spaces,
  // "MESSAGE" with 1 gets none.
  long long pad = static_cast<long long>(size) - static_cast<long long>(s.size()) - 1;
  if (pad > 0) out.append(static_cast<size_t>(pad), ' ');
  out += ']';
}

std::string Formatter::AlignLeftBetweenBrackets(std::string_view s, int size) {
  std::string out;
  AppendAlignLeftBetweenBrackets(out, s, size);
  return out;
}

}  // namespace Orvella::PersistentLog
