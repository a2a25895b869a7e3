/*
 * Converts accounts, friend lists and friend requests to and from JSON. The list types nest:
 * FriendList calls Friend for each entry, and Friend calls User. A User carries its metadata as
 * unparsed text, so a caller who needs the last time or the push id passes that text to
 * UserMetadata::Read.
 */
#include "Friends.h"

#include <algorithm>

#include "WireRead.h"

namespace Wire {

using nlohmann::json;
namespace T = Tolerant;

namespace {
constexpr const char* kId = "id";
constexpr const char* kUsername = "username";
constexpr const char* kDisplayName = "display_name";
constexpr const char* kAvatarUrl = "avatar_url";
constexpr const char* kMetadata = "metadata";
constexpr const char* kFacebookId = "facebook_id";
constexpr const char* kOnline = "online";
constexpr const char* kUser = "user";
constexpr const char* kState = "state";
constexpr const char* kFriends = "friends";
constexpr const char* kCursor = "cursor";
constexpr const char* kLastTime = "last_time";
constexpr const char* kOsPlayerId = "os_player_id";
}  // namespace

json User::Write() const {
  return {{kId, id},           {kUsername, username}, {kDisplayName, displayName}, {kAvatarUrl, avatarUrl},
          {kMetadata, metadata}, {kFacebookId, facebookId}, {kOnline, online}};
}

User User::Read(const json& j) {
  return {T::Text(j, kId),       T::Text(j, kUsername),   T::Text(j, kDisplayName), T::Text(j, kAvatarUrl),
          T::Text(j, kMetadata), T::Text(j, kFacebookId), T::Bool(j, kOnline)};
}

json Friend::Write() const { return {{kUser, user.Write()}, {kState, state}}; }

Friend Friend::Read(const json& j) {
  Friend f;
  if (const json* user = T::Find(j, kUser)) f.user = User::Read(*user);
  // Limits the 64-bit value to the int range before the cast, so an oversized state cannot wrap
  // into a small, valid-looking one.
  f.state = static_cast<int>(std::clamp<std::int64_t>(T::Int64(j, kState), INT32_MIN, INT32_MAX));
  return f;
}

json FriendList::Write() const {
  // Starts as an array so that an empty friend list is written as [] and not as null.
  json list = json::array();
  for (const auto& f : friends) list.push_back(f.Write());
  return {{kFriends, list}, {kCursor, cursor}};
}

FriendList FriendList::Read(const json& j) { return {T::List<Friend>(j, kFriends, &Friend::Read), T::Text(j, kCursor)}; }

json UserMetadata::Write() const { return {{kLastTime, lastTime}, {kOsPlayerId, osPlayerId}}; }

UserMetadata UserMetadata::Read(std::string_view text) {
  // Text that does not parse to an object is replaced by {}, so the lookups below need no separate
  // failure path.
  const json j = Tolerant::ParseObject(text).value_or(json::object());
  // The contains check tells a missing last_time from a stored 0, which lastTime alone could not
  // show.
  return {Tolerant::Int64(j, kLastTime), Tolerant::Text(j, kOsPlayerId), j.contains(kLastTime)};
}

json FriendsListRequest::Write() const {
  // Both branches are wrapped in json because an int and a null have no common type. State 0 is
  // written as 0, since the test is on the optional and not on its value.
  return {{kLimit, limit}, {kState, state ? json(*state) : json(nullptr)}, {kCursor, cursor}};
}

json FriendIdsRequest::Write() const { return {{kIds, ids}}; }

}  // namespace Wire
