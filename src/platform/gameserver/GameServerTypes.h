#pragma once
// The values the game server sends back, as plain structs. Readers in GameServerJson never
// throw: a missing or mistyped key reads as 0, false or empty.
#include <cstdint>
#include <string>
#include <vector>

struct Presence {
  std::string userId;
  std::string sessionId;
  std::string username;
  std::string status;
};

struct Match {
  std::string matchId;
  int size = 0;
  std::vector<Presence> presences;
  Presence self;
};

struct MatchState {
  std::string matchId;
  std::int64_t opCode = 0;
  // The JSON text the sender wrote (also its bytes: the wire carries it as text).
  std::string data;
  Presence presence;
};

struct MatchPresenceEvent {
  std::string matchId;
  std::vector<Presence> joins;
  std::vector<Presence> leaves;
};

struct StatusPresenceEvent {
  std::vector<Presence> joins;
  std::vector<Presence> leaves;
};

struct Channel {
  std::string id;
  std::vector<Presence> presences;
  Presence self;
};

struct ChannelMessage {
  std::string channelId;
  std::string messageId;
  std::string senderId;
  std::string username;
  std::string content;  // JSON text
  std::int64_t createTime = 0;
};

struct ChannelMessageAck {
  std::string channelId;
  std::string messageId;
  std::int64_t createTime = 0;
};

struct Notification {
  std::string id;
  std::string subject;
  std::string content;  // JSON text
  int code = 0;
  std::string senderId;
  std::int64_t createTime = 0;
};

struct NotificationList {
  std::vector<Notification> notifications;
  std::string cursor;
};

struct User {
  std::string id;
  std::string username;
  std::string displayName;
  std::string avatarUrl;
  std::string metadata;  // JSON text: last_time, os_player_id
  std::string facebookId;
  bool online = false;
};

struct Friend {
  User user;
  int state = 0;  // Protocol::FriendState
};

struct FriendList {
  std::vector<Friend> friends;
  std::string cursor;
};

struct LeaderboardRecord {
  std::string leaderboardId;
  std::string ownerId;
  std::string username;
  std::int64_t score = 0;
  std::int64_t rank = 0;
  std::string metadata;  // JSON text
};

struct LeaderboardRecordList {
  std::vector<LeaderboardRecord> records;
};
