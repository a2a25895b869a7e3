#pragma once
// Reading and writing the game server's objects: each call forwards to the wire catalogue's type
// (common/), read by the tolerant rule of common/WireRead.h; a list stops at kMaxListItems.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "WireRead.h"
#include "platform/gameserver/GameServerTypes.h"

class GameServerJson {
 public:
  // Longer lists than any page the server serves are cut here, not carried further.
  static constexpr std::size_t kMaxListItems = Wire::Tolerant::kMaxListItems;

  static std::string String(const nlohmann::json& object, std::string_view key);
  // A number, or a decimal text; anything else reads as 0.
  static std::int64_t Int(const nlohmann::json& object, std::string_view key);
  static bool Bool(const nlohmann::json& object, std::string_view key);

  static Presence ReadPresence(const nlohmann::json& j);
  static std::vector<Presence> ReadPresences(const nlohmann::json& object, std::string_view key);
  static Match ReadMatch(const nlohmann::json& j);
  static MatchState ReadMatchState(const nlohmann::json& j);
  static MatchPresenceEvent ReadMatchPresenceEvent(const nlohmann::json& j);
  static StatusPresenceEvent ReadStatusPresenceEvent(const nlohmann::json& j);
  static Channel ReadChannel(const nlohmann::json& j);
  static ChannelMessage ReadChannelMessage(const nlohmann::json& j);
  static ChannelMessageAck ReadChannelMessageAck(const nlohmann::json& j);
  static Notification ReadNotification(const nlohmann::json& j);
  static NotificationList ReadNotificationList(const nlohmann::json& j);
  static User ReadUser(const nlohmann::json& j);
  static FriendList ReadFriendList(const nlohmann::json& j);
  static LeaderboardRecordList ReadLeaderboardRecordList(const nlohmann::json& j);

  static nlohmann::json Write(const Presence& p);
  static nlohmann::json Write(const Match& m);
  static nlohmann::json Write(const MatchState& m);
  static nlohmann::json Write(const StatusPresenceEvent& e);
  static nlohmann::json Write(const Channel& c);
  static nlohmann::json Write(const ChannelMessage& m);
  static nlohmann::json Write(const Notification& n);
  static nlohmann::json Write(const User& u);
  static nlohmann::json Write(const Friend& f);
  static nlohmann::json Write(const LeaderboardRecord& r);
};
