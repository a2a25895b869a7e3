/*
 * Looks up another player's name and picture, and tells a player that the caller opened their
 * friend link. Both calls check the ids in the payload first, then go through the core's accounts,
 * friends and social services.
 */
#include "rpc/FriendRpcs.h"

#include "Friends.h"
#include "FriendRpcPayloads.h"
#include "Notifications.h"
#include "Protocol.h"
#include "ServerCore.h"
#include "core/JsonFields.h"

namespace Server {

using nlohmann::json;

namespace {
// Counted in bytes: an id of 128 is accepted, one of 129 is not.
constexpr std::size_t kMaxIdLength = 128;

// A missing payload, a missing field, an empty id and an overlong id all come back as nullopt, so
// callers need one test.
std::optional<std::string> IdField(const std::optional<json>& payload, const char* key) {
  auto id = payload ? JsonFields::String(*payload, key) : std::nullopt;
  if (!id || id->empty() || id->size() > kMaxIdLength) return std::nullopt;
  return id;
}
}  // namespace

Outcome<std::string> FriendRpcs::GetNameAndPP(const std::string&, const std::optional<json>& payload) {
  auto id = IdField(payload, Wire::NameAndPictureRequest::kUserId);
  if (!id) return WireError::BadInput("\"user_id\" must be a player id");
  if (!_core.accounts.Exists(*id)) return WireError::NotFound("no such player");
  const Wire::User user = Wire::User::Read(_core.social.UserJson(*id));
  return JsonFields::Dump(Wire::NameAndPicture{user.displayName, user.avatarUrl}.Write());
}

Outcome<std::string> FriendRpcs::AutoFriend(const std::string& userId, const std::optional<json>& payload) {
  auto from = IdField(payload, Wire::AutoFriendPayload::kFrom);
  auto to = IdField(payload, Wire::AutoFriendPayload::kTo);
  if (!from || !to) return WireError::BadInput("\"from\" and \"to\" must be player ids");
  // The sender is named in the payload but must match the connection's user, so nobody can send a
  // notice in another player's name.
  if (*from != userId) return WireError::Forbidden("\"from\" must be the caller");
  if (*to == userId || !_core.accounts.Exists(*to)) return WireError::NotFound("no such player: " + *to);
  // The same "{}" as after a sent notice, so the caller cannot tell from the answer that they are
  // blocked.
  if (_core.friends.AreFriends(userId, *to) || _core.friends.Blocked(*to, userId)) return std::string("{}");
  auto account = _core.accounts.Find(userId);
  const std::string name = account ? account->Name() : std::string();
  _core.social.Notify(*to, name + " opened your friend link", Wire::FriendNotificationContent{name}.Write(),
                      Protocol::kNotificationLinkFriend, userId);
  return std::string("{}");
}

}  // namespace Server
