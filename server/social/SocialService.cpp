/*
 * Serves the social requests of the socket: friends, notifications, direct channels, leaderboards,
 * account changes and social-network links. Each handler reads its fields from the body, answers a
 * WireError when one is wrong, and otherwise works on the stores in _core and returns the key and
 * body of the answer; an empty Answer means there is nothing to tell but success. UserJson is the
 * shared view of a player, and Notify is the one path that both stores a notification and pushes
 * it. Live delivery goes through the hub, while the stores keep what was written.
 */
#include "social/SocialService.h"

#include <ctime>

#include "SocialNetworkMessages.h"
#include "Protocol.h"
#include "ServerCore.h"
#include "AccountMessages.h"
#include "Channels.h"
#include "Friends.h"
#include "Leaderboard.h"
#include "Notifications.h"
#include "core/JsonFields.h"

namespace Server {

using nlohmann::json;

namespace {
constexpr std::size_t kMaxIds = 100;
constexpr std::size_t kMaxContentBytes = 4096;

// No value means a bad limit, which the callers turn into an error. Values out of range are
// refused, not clamped: 0 and 101 both fail. The friends and leaderboard requests use this as
// well, so their bodies must name the field the same way.
std::optional<int> Limit(const json& body) {
  // Absent (or null) asks for a full page; a value of another type is refused, as every wrong type is.
  if (!JsonFields::Given(body, Wire::NotificationsListRequest::kLimit)) return 100;
  auto limit = JsonFields::Integer(body, Wire::NotificationsListRequest::kLimit);
  if (!limit) return std::nullopt;
  if (*limit < 1 || *limit > 100) return std::nullopt;
  return static_cast<int>(*limit);
}

// One bad entry refuses the whole list, so callers never work on part of what was asked.
// Duplicates and the order are kept.
std::optional<std::vector<std::string>> Ids(const json& body) {
  auto it = body.find(Wire::FriendIdsRequest::kIds);
  if (it == body.end() || !it->is_array() || it->empty() || it->size() > kMaxIds) return std::nullopt;
  std::vector<std::string> ids;
  for (const auto& id : *it) {
    // The type test must stay first, since get_ref throws on a value that is not a string.
    if (!id.is_string() || id.get_ref<const std::string&>().empty() || id.get_ref<const std::string&>().size() > 128)
      return std::nullopt;
    ids.push_back(id.get<std::string>());
  }
  return ids;
}

bool HasControlCharacters(const std::string& text) {
  for (unsigned char c : text)
    if (c < 0x20 || c == 0x7f) return true;
  return false;
}

// Cuts to 00:00 UTC: 200000 gives 172800, the start of day 2. The week start below then goes back
// (day + 3) % 7 days: day 4, a Monday, gives 0 and stays, while day 10, the Sunday after it, gives
// 6 and returns to day 4.
std::int64_t StartOfDay(std::int64_t now) { return now - now % 86400; }
// Weeks start on Monday 00:00 UTC; 1970-01-01 was a Thursday.
std::int64_t StartOfWeek(std::int64_t now) { return StartOfDay(now) - ((now / 86400 + 3) % 7) * 86400; }
}  // namespace

Outcome<SocialService::Answer> SocialService::NotificationsDelete(const std::string& userId, const json& body) {
  auto ids = Ids(body);
  if (!ids) return WireError::BadInput("\"ids\" must be a list of 1 to 100 ids");
  _core.notifications.Delete(userId, *ids);
  return Answer{};
}

// Changes nothing, as joining stores no membership either. It only confirms that the channel id
// names the caller as one of its two members.
Outcome<SocialService::Answer> SocialService::ChannelLeave(const std::string& userId, const json& body) {
  auto channelId = JsonFields::String(body, Wire::ChannelMessageSendRequest::kChannelId);
  auto members = channelId ? ChannelStore::Members(*channelId) : std::nullopt;
  if (!members || (members->first != userId && members->second != userId))
    return WireError::NotFound("no such channel");
  return Answer{};
}

// An empty object means the account does not exist, and callers test for that before reading a
// User from it. The player's own avatar address comes first; without one, a linked account gets
// the picture address on this server, and an unlinked account an empty text. The metadata is JSON
// dumped to text inside the JSON.
json SocialService::UserJson(const std::string& userId) {
  auto account = _core.accounts.Find(userId);
  if (!account) return json::object();
  Wire::User user{account->userId,
                  account->username,
                  account->Name(),
                  account->avatarUrl.empty() && !account->facebookId.empty()
                      ? _core.baseUrl + "/pictures/" + Wire::SocialLargePicturePath(account->facebookId)
                      : account->avatarUrl,
                  JsonFields::Dump(Wire::UserMetadata{account->lastTime, account->pushId}.Write()),
                  account->facebookId,
                  _core.hub.IsOnline(userId)};
  return user.Write();
}

// The notification is stored first and the push is built from what the store returned, so the live
// message and a later NotificationsList show the same entry. The content travels as JSON text, not
// as a nested object.
void SocialService::Notify(const std::string& userId, const std::string& subject, const json& content, int code,
                           const std::string& senderId) {
  json notification = _core.notifications.Add(userId, subject, JsonFields::Dump(content), code, senderId);
  Wire::NotificationList push{{Wire::Notification::Read(notification)}, "", /*withCursor=*/false};
  _core.hub.PushToUser(userId, Protocol::kNotifications, push.Write());
}

Outcome<SocialService::Answer> SocialService::FriendsList(const std::string& userId, const json& body) {
  auto limit = Limit(body);
  if (!limit) return WireError::BadInput("\"limit\" must be 1 to 100");
  std::optional<int> state;
  // Absent or null leaves the filter unset, which is different from state 0.
  if (auto it = body.find(Wire::FriendsListRequest::kState); it != body.end() && !it->is_null()) {
    auto value = JsonFields::Integer(body, Wire::FriendsListRequest::kState);
    if (!value || *value < 0 || *value > 3) return WireError::BadInput("\"state\" must be 0 to 3 or null");
    state = static_cast<int>(*value);
  }
  Wire::FriendList friends;
  for (const auto& row : _core.friends.List(userId, state, *limit))
    friends.friends.push_back({Wire::User::Read(UserJson(row.friendId)), row.state});
  return Answer{std::string(Protocol::kFriends), friends.Write()};
}

Outcome<SocialService::Answer> SocialService::FriendsChange(const std::string& userId, FriendChange change,
                                                            const json& body) {
  auto ids = Ids(body);
  if (!ids) return WireError::BadInput("\"ids\" must be a list of 1 to 100 ids");
  // All ids are checked before the first change. With one unknown id among ten, none of the other
  // nine is added, blocked or deleted.
  for (const auto& id : *ids)
    if (id == userId || !_core.accounts.Exists(id)) return WireError::NotFound("no such player: " + id);
  for (const auto& id : *ids) {
    if (change == FriendChange::Delete) {
      _core.friends.Delete(userId, id);
    } else if (change == FriendChange::Block) {
      _core.friends.Block(userId, id);
    } else {
      auto account = _core.accounts.Find(userId);
      const std::string name = account ? account->Name() : std::string();
      // The store decides whether this is a new request or the answer to one the other player
      // already made, and that player is told accordingly. Unchanged sends nothing, so an add
      // without effect does not disturb anyone.
      switch (_core.friends.Add(userId, id)) {
        case FriendStore::AddOutcome::Requested:
          Notify(id, name + " wants to add you as a friend", Wire::FriendNotificationContent{name}.Write(), Protocol::kNotificationFriendRequest,
                 userId);
          break;
        case FriendStore::AddOutcome::Accepted:
          Notify(id, name + " accepted your friend request", Wire::FriendNotificationContent{name}.Write(),
                 Protocol::kNotificationFriendAccepted, userId);
          break;
        case FriendStore::AddOutcome::Unchanged: break;
      }
    }
  }
  return Answer{};
}

Outcome<SocialService::Answer> SocialService::NotificationsList(const std::string& userId, const json& body) {
  auto limit = Limit(body);
  if (!limit) return WireError::BadInput("\"limit\" must be 1 to 100");
  // The cursor is not interpreted here: the store hands it out with one page and gets it back with
  // the request for the next.
  auto page = _core.notifications.List(userId, *limit, JsonFields::String(body, Wire::NotificationsListRequest::kCursor).value_or(""));
  Wire::NotificationList list;
  for (const auto& n : page.notifications) list.notifications.push_back(Wire::Notification::Read(n));
  list.cursor = page.cursor;
  return Answer{std::string(Protocol::kNotifications), list.Write()};
}

Outcome<SocialService::Answer> SocialService::ChannelJoin(Peer& peer, const json& body) {
  auto target = JsonFields::String(body, Wire::ChannelJoinRequest::kTarget);
  auto type = JsonFields::Integer(body, Wire::ChannelJoinRequest::kType);
  if (!target || target->empty()) return WireError::BadInput("\"target\" is missing");
  // An absent type is taken as a direct channel.
  if (type && *type != 2) return WireError::BadInput("only direct channels (type 2) exist");
  if (*target == peer.UserId() || !_core.accounts.Exists(*target)) return WireError::NotFound("no such player");
  if (_core.friends.Blocked(*target, peer.UserId())) return WireError::Forbidden("blocked");
  Wire::Channel channel;
  // The id is made from the two user ids, and Members must be able to read them back from it,
  // since later requests bring only this id. No channel record is created here.
  channel.id = ChannelStore::DirectChannelId(peer.UserId(), *target);
  // The target is listed only while the hub has a presence for that player. The caller is looked
  // up by session, as one user and one connection are not the same thing.
  if (auto presence = _core.hub.PresenceOfUser(*target)) channel.presences.push_back(*presence);
  if (auto self = _core.hub.PresenceOfSession(peer.SessionId())) channel.self = *self;
  return Answer{std::string(Protocol::kChannel), channel.Write()};
}

Outcome<SocialService::Answer> SocialService::ChannelMessageSend(Peer& peer, const json& body) {
  const std::string& userId = peer.UserId();
  auto channelId = JsonFields::String(body, Wire::ChannelMessageSendRequest::kChannelId);
  auto content = JsonFields::String(body, Wire::ChannelMessageSendRequest::kContent);
  auto members = channelId ? ChannelStore::Members(*channelId) : std::nullopt;
  // The channel id comes from the client, so the caller must be one of the two players it names;
  // otherwise anyone could write into the conversation of two others.
  if (!members || (members->first != userId && members->second != userId))
    return WireError::NotFound("no such channel");
  // The size is tested before parsing, so an oversized text is never parsed. The parse is only a
  // check: the text is stored as it came.
  if (!content || content->size() > kMaxContentBytes || !JsonFields::ParseObject(*content))
    return WireError::BadInput("\"content\" must be a JSON object text of at most 4096 bytes");
  const std::string& other = members->first == userId ? members->second : members->first;
  if (_core.friends.Blocked(other, userId)) return WireError::Forbidden("blocked");
  auto account = _core.accounts.Find(userId);
  if (!account) return WireError::NotFound("no such player");
  if (account->chatBan) return WireError::Forbidden("chat is banned for this player");
  json message = _core.channels.Add(*channelId, userId, account->Name(), *content);
  // The sender gets the message pushed too, in the same form as the other player, besides the
  // acknowledgement returned as the answer. Both pushes and the acknowledgement come from the
  // stored message, so their ids and times agree.
  _core.hub.PushToUser(userId, Protocol::kChannelMessage, message);
  _core.hub.PushToUser(other, Protocol::kChannelMessage, message);
  const auto sent = Wire::ChannelMessage::Read(message);
  return Answer{std::string(Protocol::kChannelMessageAck),
                Wire::ChannelMessageAck{sent.channelId, sent.messageId, sent.createTime}.Write()};
}

// The id picks the source of the scores: the chips held now for "top25", or match winnings since
// the start of the UTC week or day for the other two. The number of rows follows the limit, not
// the 25 in the names; without a limit up to 100 are asked for.
Outcome<SocialService::Answer> SocialService::LeaderboardList(const json& body) {
  auto id = JsonFields::String(body, Wire::LeaderboardRecordsListRequest::kLeaderboardId);
  auto limit = Limit(body);
  if (!id) return WireError::BadInput("\"leaderboard_id\" is missing");
  if (!limit) return WireError::BadInput("\"limit\" must be 1 to 100");
  std::vector<std::pair<std::string, std::int64_t>> rows;
  const std::int64_t now = std::time(nullptr);
  if (*id == "top25") {
    for (const auto& account : _core.accounts.TopByChips(*limit)) rows.emplace_back(account.userId, account.chips);
  } else if (*id == "top25weekly") {
    rows = _core.bank.MatchWinningsSince(StartOfWeek(now), *limit);
  } else if (*id == "top25daily") {
    rows = _core.bank.MatchWinningsSince(StartOfDay(now), *limit);
  } else {
    return WireError::NotFound("no such leaderboard");
  }
  Wire::LeaderboardRecordList records;
  int rank = 0;
  for (const auto& [userId, score] : rows) {
    json userJson = UserJson(userId);
    // The rank is raised only for rows that are kept, so a missing account leaves no gap: of three
    // rows with the second one gone, the others get ranks 1 and 2. The list can then be shorter
    // than the limit.
    if (userJson.empty()) continue;
    const auto user = Wire::User::Read(userJson);
    records.records.push_back({*id, userId, user.username, score, ++rank,
                               JsonFields::Dump(Wire::LeaderboardMetadata{user.displayName, user.avatarUrl}.Write())});
  }
  return Answer{std::string(Protocol::kLeaderboardRecords), records.Write()};
}

Outcome<SocialService::Answer> SocialService::AccountUpdate(const std::string& userId, const json& body) {
  auto name = JsonFields::String(body, Wire::AccountUpdateRequest::kDisplayName);
  auto avatar = JsonFields::String(body, Wire::AccountUpdateRequest::kAvatarUrl);
  // A wrong type leaves the optional as empty as an absent field does; Given tells them apart, so
  // the first is refused and the second leaves the name alone. Both fields are checked before
  // either is written, so a bad avatar does not leave a new name behind.
  if (JsonFields::Given(body, Wire::AccountUpdateRequest::kDisplayName) &&
      (!name || name->empty() || name->size() > 64 || HasControlCharacters(*name)))
    return WireError::BadInput("\"display_name\" must be 1 to 64 printable characters");
  // An empty avatar address is allowed and removes the player's own picture; UserJson then falls
  // back to the linked account's one. rfind with position 0 tests the prefix only.
  if (JsonFields::Given(body, Wire::AccountUpdateRequest::kAvatarUrl) &&
      (!avatar || avatar->size() > 512 || HasControlCharacters(*avatar) ||
       !(avatar->empty() || avatar->rfind("http://", 0) == 0 || avatar->rfind("https://", 0) == 0)))
    return WireError::BadInput("\"avatar_url\" must be an http or https address");
  if (name) {
    // The account store and the hub are told separately; leaving one out would let the stored name
    // and the one the hub uses drift apart.
    _core.accounts.SetDisplayName(userId, *name);
    _core.hub.SetUsername(userId, *name);
  }
  if (avatar) _core.accounts.SetAvatarUrl(userId, *avatar);
  return Answer{};
}

// Linking and unlinking both need a token that Verify accepts, and the social id is taken from
// that token, never from the request.
Outcome<SocialService::Answer> SocialService::LinkSocial(const std::string& userId, const json& body, bool link) {
  auto token = JsonFields::String(body, Wire::LinkSocialRequest::kToken);
  if (!token) return WireError::BadInput("\"token\" is missing");
  auto social = _core.socialAccounts.Verify(*token, std::time(nullptr));
  if (!social) return WireError::Forbidden("the social-network token is not valid");
  if (!link) {
    auto account = _core.accounts.Find(userId);
    // Unlinking needs the token of the very account that is linked here, not just of any valid
    // one.
    if (!account || account->facebookId != social->socialId)
      return WireError::WrongState("this social-network account is not linked here");
    _core.accounts.UnlinkFacebook(userId);
    return Answer{};
  }
  // Comes before the import, so a refused link adds no friends.
  if (!_core.accounts.LinkFacebook(userId, social->socialId))
    return WireError{Wire::LinkSocialRequest::kTakenCode, std::string(Wire::LinkSocialRequest::kTakenMessage)};
  if (JsonFields::Bool(body, Wire::LinkSocialRequest::kImport).value_or(false)) {
    // The player's social friends who play become game friends at once.
    for (const auto& friendSocialId : _core.socialAccounts.FriendsOf(social->socialId)) {
      auto other = _core.accounts.FindByFacebookId(friendSocialId);
      if (!other || other->userId == userId) continue;
      // The second Add, made in the friend's name, answers the request the first one opened, so
      // neither side has to confirm. Accepted needs no second step, as the friend had already
      // asked, and Unchanged is left as it is. Neither player gets a notification from this
      // import.
      if (_core.friends.Add(userId, other->userId) == FriendStore::AddOutcome::Requested)
        _core.friends.Add(other->userId, userId);
    }
  }
  return Answer{};
}

}  // namespace Server
