#include "platform/gameserver/GameServerJson.h"

#include "WireRead.h"

using nlohmann::json;

namespace {
const json* Field(const json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

template <class T>
std::vector<T> ReadList(const json& object, std::string_view key, T (*read)(const json&)) {
  std::vector<T> items;
  const json* list = Field(object, key);
  if (!list || !list->is_array()) return items;
  for (const auto& item : *list) {
    if (items.size() >= GameServerJson::kMaxListItems) break;
    items.push_back(read(item));
  }
  return items;
}
}  // namespace

// The primitives are the tolerant rule of common/WireRead.h, the rule of every server message.
std::string GameServerJson::String(const json& object, std::string_view key) {
  return Wire::Tolerant::Text(object, key);
}

std::int64_t GameServerJson::Int(const json& object, std::string_view key) {
  return Wire::Tolerant::Int64(object, key);
}

bool GameServerJson::Bool(const json& object, std::string_view key) { return Wire::Tolerant::Bool(object, key); }

Presence GameServerJson::ReadPresence(const json& j) {
  return {String(j, "user_id"), String(j, "session_id"), String(j, "username"), String(j, "status")};
}

std::vector<Presence> GameServerJson::ReadPresences(const json& object, std::string_view key) {
  return ReadList<Presence>(object, key, &ReadPresence);
}

Match GameServerJson::ReadMatch(const json& j) {
  Match m;
  m.matchId = String(j, "match_id");
  m.size = static_cast<int>(std::clamp<std::int64_t>(Int(j, "size"), 0, 1 << 20));
  m.presences = ReadPresences(j, "presences");
  if (const json* self = Field(j, "self")) m.self = ReadPresence(*self);
  return m;
}

MatchState GameServerJson::ReadMatchState(const json& j) {
  MatchState m;
  m.matchId = String(j, "match_id");
  m.opCode = Int(j, "op_code");
  m.data = String(j, "data");
  if (const json* p = Field(j, "presence")) m.presence = ReadPresence(*p);
  return m;
}

MatchPresenceEvent GameServerJson::ReadMatchPresenceEvent(const json& j) {
  return {String(j, "match_id"), ReadPresences(j, "joins"), ReadPresences(j, "leaves")};
}

StatusPresenceEvent GameServerJson::ReadStatusPresenceEvent(const json& j) {
  return {ReadPresences(j, "joins"), ReadPresences(j, "leaves")};
}

Channel GameServerJson::ReadChannel(const json& j) {
  Channel c;
  c.id = String(j, "id");
  c.presences = ReadPresences(j, "presences");
  if (const json* self = Field(j, "self")) c.self = ReadPresence(*self);
  return c;
}

ChannelMessage GameServerJson::ReadChannelMessage(const json& j) {
  return {String(j, "channel_id"), String(j, "message_id"), String(j, "sender_id"),
          String(j, "username"),   String(j, "content"),    Int(j, "create_time")};
}

ChannelMessageAck GameServerJson::ReadChannelMessageAck(const json& j) {
  return {String(j, "channel_id"), String(j, "message_id"), Int(j, "create_time")};
}

Notification GameServerJson::ReadNotification(const json& j) {
  Notification n;
  n.id = String(j, "id");
  n.subject = String(j, "subject");
  n.content = String(j, "content");
  n.code = static_cast<int>(std::clamp<std::int64_t>(Int(j, "code"), INT32_MIN, INT32_MAX));
  n.senderId = String(j, "sender_id");
  n.createTime = Int(j, "create_time");
  return n;
}

NotificationList GameServerJson::ReadNotificationList(const json& j) {
  return {ReadList<Notification>(j, "notifications", &ReadNotification), String(j, "cursor")};
}

User GameServerJson::ReadUser(const json& j) {
  return {String(j, "id"),       String(j, "username"), String(j, "display_name"), String(j, "avatar_url"),
          String(j, "metadata"), String(j, "facebook_id"), Bool(j, "online")};
}

FriendList GameServerJson::ReadFriendList(const json& j) {
  auto readFriend = [](const json& f) {
    Friend result;
    if (const json* user = Field(f, "user")) result.user = ReadUser(*user);
    result.state = static_cast<int>(std::clamp<std::int64_t>(Int(f, "state"), INT32_MIN, INT32_MAX));
    return result;
  };
  return {ReadList<Friend>(j, "friends", +readFriend), String(j, "cursor")};
}

LeaderboardRecordList GameServerJson::ReadLeaderboardRecordList(const json& j) {
  auto readRecord = [](const json& r) {
    return LeaderboardRecord{String(r, "leaderboard_id"), String(r, "owner_id"), String(r, "username"),
                             Int(r, "score"), Int(r, "rank"), String(r, "metadata")};
  };
  return {ReadList<LeaderboardRecord>(j, "records", +readRecord)};
}

json GameServerJson::Write(const Presence& p) {
  return {{"user_id", p.userId}, {"session_id", p.sessionId}, {"username", p.username}, {"status", p.status}};
}

namespace {
json WriteAll(const std::vector<Presence>& presences) {
  json list = json::array();
  for (const auto& p : presences) list.push_back(GameServerJson::Write(p));
  return list;
}
}  // namespace

json GameServerJson::Write(const Match& m) {
  return {{"match_id", m.matchId}, {"size", m.size}, {"presences", WriteAll(m.presences)}, {"self", Write(m.self)}};
}

json GameServerJson::Write(const MatchState& m) {
  return {{"match_id", m.matchId}, {"op_code", m.opCode}, {"data", m.data}, {"presence", Write(m.presence)}};
}

json GameServerJson::Write(const StatusPresenceEvent& e) {
  return {{"joins", WriteAll(e.joins)}, {"leaves", WriteAll(e.leaves)}};
}

json GameServerJson::Write(const Channel& c) {
  return {{"id", c.id}, {"presences", WriteAll(c.presences)}, {"self", Write(c.self)}};
}

json GameServerJson::Write(const ChannelMessage& m) {
  return {{"channel_id", m.channelId}, {"message_id", m.messageId}, {"sender_id", m.senderId},
          {"username", m.username},    {"content", m.content},      {"create_time", m.createTime}};
}

json GameServerJson::Write(const Notification& n) {
  return {{"id", n.id},          {"subject", n.subject},          {"content", n.content},
          {"code", n.code},      {"sender_id", n.senderId},       {"create_time", n.createTime}};
}

json GameServerJson::Write(const User& u) {
  return {{"id", u.id},           {"username", u.username},         {"display_name", u.displayName},
          {"avatar_url", u.avatarUrl}, {"metadata", u.metadata},    {"facebook_id", u.facebookId},
          {"online", u.online}};
}

json GameServerJson::Write(const Friend& f) { return {{"user", Write(f.user)}, {"state", f.state}}; }

json GameServerJson::Write(const LeaderboardRecord& r) {
  return {{"leaderboard_id", r.leaderboardId}, {"owner_id", r.ownerId},           {"username", r.username},
          {"score", std::to_string(r.score)},  {"rank", std::to_string(r.rank)},  {"metadata", r.metadata}};
}
