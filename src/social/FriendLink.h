#pragma once
// Reads a friend link (the web site's "friend.html?" followed by a player's id) as it arrives
// from outside: a deep link, the command line, another instance of the app. What follows the
// first "?" up to the next one is taken as the id; the id must look like one the game server
// hands out, or the link is ignored.
#include <optional>
#include <string>
#include <string_view>

class FriendLink {
 public:
  // At most this long, and only letters, digits, '-' and '_'.
  static constexpr std::size_t kMaxIdLength = 128;

  // The player id the link names; nothing for an empty link, a link without an id part, or an
  // id that is not a plausible player id.
  static std::optional<std::string> ParseUid(std::string_view link);
  static bool IsPlausibleUserId(std::string_view id);
};
