/*
 * Checks a storage path in one pass, counting the characters of the current segment so that an
 * empty segment is refused wherever it stands.
 */
#include "Protocol.h"

namespace Protocol {

static bool IsSafePathChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '.' ||
         c == '_' || c == '-';
}

bool IsSafeStoragePath(std::string_view path) {
  if (path.empty() || path.find("..") != std::string_view::npos) return false;
  size_t segmentLength = 0;
  for (char c : path) {
    if (c == '/') {
      // Refuses "/a" and "a//b".
      if (segmentLength == 0) return false;
      segmentLength = 0;
    } else if (IsSafePathChar(c)) {
      ++segmentLength;
    } else {
      return false;
    }
  }
  // Still 0 after a trailing slash, as in "a/".
  return segmentLength > 0;
}

}  // namespace Protocol
