#pragma once
// The play invitation one player writes to a friend's direct channel: the content of a
// "channel_message" with "action" "play" (keys in this order). Read with the tolerant rule: it
// comes from another client through the server.
#include <string>

#include <nlohmann/json.hpp>

namespace Wire {

struct PlayInvitation {
  static constexpr const char* kAction = "action";
  static constexpr const char* kPlay = "play";  // the value of "action"
  std::string to;        // the invited player's user id
  std::string roomId;    // decimal text
  std::string bet;       // decimal text
  std::string sender;    // the inviter's display name
  std::string senderPp;  // the inviter's picture address
  std::string lobby;     // the match id of the inviter's own lobby table; "" when none (key left out)
  bool operator==(const PlayInvitation&) const = default;

  nlohmann::ordered_json Write() const;
  static PlayInvitation Read(const nlohmann::json& j);
  // The "action" of a channel message's content ("" when none).
  static std::string ActionOf(const nlohmann::json& content);
};

}  // namespace Wire
