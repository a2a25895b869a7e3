#pragma once
// What two players write to each other through their direct chat channel: the JSON text of a
// "channel_message_send" content, passed on by the server unchanged. Every value is a string;
// keys are written in the order the other client expects. "action" tells the kind.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

namespace Wire {

namespace DirectAction {
inline constexpr const char* kKey = "action";
inline constexpr const char* kChat = "chat";
inline constexpr const char* kDuelloRequest = "duelloRequest";
inline constexpr const char* kDuelloResponse = "duelloResponse";
inline constexpr const char* kPlay = "play";
inline constexpr const char* kPreFriend = "preFriend";
}  // namespace DirectAction

// The "action" of a content object; "" when it has none.
std::string DirectMessageAction(const nlohmann::json& content);

// "chat": one line of the in-table chat.
struct ChatLine {
  static constexpr const char* kMessage = "message";
  std::string message;
  bool operator==(const ChatLine&) const = default;
  nlohmann::ordered_json Write() const;
  static ChatLine Read(const nlohmann::json& j);
};

// "duelloRequest": the sender opened a rematch table and asks the other to sit at it.
struct DuelloRequest {
  static constexpr const char* kName = "name";
  static constexpr const char* kPpUrl = "ppUrl";
  std::string name;
  std::string ppUrl;
  bool operator==(const DuelloRequest&) const = default;
  nlohmann::ordered_json Write() const;
  static DuelloRequest Read(const nlohmann::json& j);
};

// "duelloResponse": the rematch was refused.
struct DuelloResponse {
  bool operator==(const DuelloResponse&) const = default;
  nlohmann::ordered_json Write() const;
  static DuelloResponse Read(const nlohmann::json& j);
};

// "play": an invitation to the sender's table; "lobby" (the open table's match id) only when
// the sender sits at a table of the lobby.
struct PlayInvitation {
  static constexpr const char* kTo = "to";
  static constexpr const char* kRoomId = "roomId";
  static constexpr const char* kBet = "bet";
  static constexpr const char* kSender = "sender";
  static constexpr const char* kSenderPp = "senderPp";
  static constexpr const char* kLobby = "lobby";
  std::string to;
  std::string roomId;
  std::string bet;
  std::string sender;
  std::string senderPp;
  std::optional<std::string> lobby;
  bool operator==(const PlayInvitation&) const = default;
  nlohmann::ordered_json Write() const;
  static PlayInvitation Read(const nlohmann::json& j);
};

// "preFriend": the sender is about to ask the other for friendship.
struct PreFriend {
  static constexpr const char* kTo = "to";
  static constexpr const char* kFrom = "from";
  std::string to;
  std::string from;
  bool operator==(const PreFriend&) const = default;
  nlohmann::ordered_json Write() const;
  static PreFriend Read(const nlohmann::json& j);
};

}  // namespace Wire
