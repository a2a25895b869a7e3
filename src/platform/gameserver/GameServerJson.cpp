/*
 * Gives the client one place to convert between JSON and the wire types, with no state or parsing
 * of its own. The primitives go to Wire::Tolerant, while the Read and Write calls go to the
 * members of each type. EnvelopeSocket hands several readers to Map by pointer, so these must keep
 * taking one JSON value and must not be overloaded.
 */
#include "platform/gameserver/GameServerJson.h"

#include "WireRead.h"

using nlohmann::json;

// The primitives are the tolerant rule of common/WireRead.h, the rule of every server message.
std::string GameServerJson::String(const json& object, std::string_view key) {
  // The Read calls below do not pass through these primitives, so a change made here alone would
  // not alter how whole objects are read.
  return Wire::Tolerant::Text(object, key);
}

std::int64_t GameServerJson::Int(const json& object, std::string_view key) {
  return Wire::Tolerant::Int64(object, key);
}

bool GameServerJson::Bool(const json& object, std::string_view key) { return Wire::Tolerant::Bool(object, key); }

Presence GameServerJson::ReadPresence(const json& j) { return Presence::Read(j); }
std::vector<Presence> GameServerJson::ReadPresences(const json& object, std::string_view key) {
  // A string_view need not end in a null character, so the key is copied into a string first. That
  // temporary lives until the call returns.
  return Presence::ReadList(object, std::string(key).c_str());
}
Match GameServerJson::ReadMatch(const json& j) { return Match::Read(j); }
MatchState GameServerJson::ReadMatchState(const json& j) { return MatchState::Read(j); }
MatchPresenceEvent GameServerJson::ReadMatchPresenceEvent(const json& j) { return MatchPresenceEvent::Read(j); }
StatusPresenceEvent GameServerJson::ReadStatusPresenceEvent(const json& j) { return StatusPresenceEvent::Read(j); }
Channel GameServerJson::ReadChannel(const json& j) { return Channel::Read(j); }
ChannelMessage GameServerJson::ReadChannelMessage(const json& j) { return ChannelMessage::Read(j); }
ChannelMessageAck GameServerJson::ReadChannelMessageAck(const json& j) { return ChannelMessageAck::Read(j); }
Notification GameServerJson::ReadNotification(const json& j) { return Notification::Read(j); }
// Serves both the answer to ListNotifications and pushed notifications, so the two must keep the
// same shape.
NotificationList GameServerJson::ReadNotificationList(const json& j) { return NotificationList::Read(j); }
User GameServerJson::ReadUser(const json& j) { return User::Read(j); }
FriendList GameServerJson::ReadFriendList(const json& j) { return FriendList::Read(j); }
LeaderboardRecordList GameServerJson::ReadLeaderboardRecordList(const json& j) { return LeaderboardRecordList::Read(j); }

// The argument's type picks the overload. MatchPresenceEvent, ChannelMessageAck and the list types
// are only read here and have none.
json GameServerJson::Write(const Presence& p) { return p.Write(); }
json GameServerJson::Write(const Match& m) { return m.Write(); }
json GameServerJson::Write(const MatchState& m) { return m.Write(); }
json GameServerJson::Write(const StatusPresenceEvent& e) { return e.Write(); }
json GameServerJson::Write(const Channel& c) { return c.Write(); }
json GameServerJson::Write(const ChannelMessage& m) { return m.Write(); }
json GameServerJson::Write(const Notification& n) { return n.Write(); }
json GameServerJson::Write(const User& u) { return u.Write(); }
json GameServerJson::Write(const Friend& f) { return f.Write(); }
json GameServerJson::Write(const LeaderboardRecord& r) { return r.Write(); }
