#pragma once
// Friends: a player's public account (User), the "friends" answer to "friends_list".
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

namespace Wire {

struct User {
  std::string id;
  std::string username;
  std::string displayName;
  std::string avatarUrl;
  std::string metadata;  // JSON text: last_time, os_player_id
  std::string facebookId;
  bool online = false;
  bool operator==(const User&) const = default;

  nlohmann::json Write() const;
  static User Read(const nlohmann::json& j);
};

struct Friend {
  User user;
  int state = 0;  // Protocol::FriendState
  bool operator==(const Friend&) const = default;

  nlohmann::json Write() const;
  static Friend Read(const nlohmann::json& j);
};

struct FriendList {
  std::vector<Friend> friends;
  std::string cursor;
  bool operator==(const FriendList&) const = default;

  nlohmann::json Write() const;
  static FriendList Read(const nlohmann::json& j);
};

// The metadata text of a User.
struct UserMetadata {
  std::int64_t lastTime = 0;
  std::string osPlayerId;
  nlohmann::json Write() const;
};

}  // namespace Wire
