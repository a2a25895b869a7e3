#pragma once
// Friends: a player's public account (User), the "friends" answer to "friends_list".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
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
  bool hasLastTime = true;  // false when a read text had no "last_time"
  nlohmann::json Write() const;
  // Tolerant: a text that is no object reads as no "last_time" and no push id.
  static UserMetadata Read(std::string_view text);
};

// --- what clients send ----------------------------------------------------------------------

// "friends_list": state 0..3 or none (null) for every state.
struct FriendsListRequest {
  static constexpr const char* kLimit = "limit";
  static constexpr const char* kState = "state";
  static constexpr const char* kCursor = "cursor";
  std::optional<int> state;
  int limit = 100;
  std::string cursor;
  nlohmann::json Write() const;
};

// "friends_add", "friends_delete" and "friends_block": the players concerned.
struct FriendIdsRequest {
  static constexpr const char* kIds = "ids";
  std::vector<std::string> ids;
  nlohmann::json Write() const;
};

}  // namespace Wire
