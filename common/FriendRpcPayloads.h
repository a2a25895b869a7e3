#pragma once
// The payloads and answers of the friend RPCs (Protocol::Rpc): "getNameAndPP" (a player's name
// and picture, asked before a friend request is shown and when a friend link is opened) and
// "auto_friend" (the friend-by-link notice to the other player).
#include <string>

#include <nlohmann/json.hpp>

namespace Wire {

// "getNameAndPP": whose name and picture.
struct NameAndPictureRequest {
  static constexpr const char* kUserId = "user_id";
  std::string userId;
  nlohmann::ordered_json Write() const;
};

// The "getNameAndPP" answer: the display name and the picture address ("" when none).
struct NameAndPicture {
  std::string name;
  std::string pp;
  bool operator==(const NameAndPicture&) const = default;
  nlohmann::json Write() const;
  static NameAndPicture Read(const nlohmann::json& j);
};

// "auto_friend": the caller (`from`, which must be the caller itself) opened a friend link of
// `to`; `to` is told with a code-34 notification naming the caller as sender.
struct AutoFriendPayload {
  static constexpr const char* kFrom = "from";
  static constexpr const char* kTo = "to";
  std::string from;
  std::string to;
  nlohmann::ordered_json Write() const;
};

}  // namespace Wire
