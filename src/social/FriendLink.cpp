/*
 * Cuts the player id out of a link's text and returns it only when its length and characters pass.
 */
#include "social/FriendLink.h"

std::optional<std::string> FriendLink::ParseUid(std::string_view link) {
  const std::size_t first = link.find('?');
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view rest = link.substr(first + 1);
  // Without a second '?', find gives npos and substr keeps the whole rest: "a?b1?c" and "a?b1"
  // both yield "b1".
  std::string_view id = rest.substr(0, rest.find('?'));
  if (!IsPlausibleUserId(id)) return std::nullopt;
  return std::string(id);
}

bool FriendLink::IsPlausibleUserId(std::string_view id) {
  if (id.empty() || id.size() > kMaxIdLength) return false;
  for (char c : id) {
    const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    if (!ok) return false;
  }
  return true;
}
