#pragma once
// The social messages of the socket: friends, notifications, direct chat channels,
// leaderboards, account update and the social-network link.
#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

#include "core/Outcome.h"
#include "net/Peer.h"

namespace Server {

class ServerCore;

class SocialService {
 public:
  using Answer = std::pair<std::string, nlohmann::json>;  // answer key ("" for none) and body
  explicit SocialService(ServerCore& core) : _core(core) {}

  // A notification stored for the player and pushed when online.
  void Notify(const std::string& userId, const std::string& subject, const nlohmann::json& content, int code,
              const std::string& senderId);
  nlohmann::json UserJson(const std::string& userId);

  // The message handlers; MessageRouter's dispatch table names which kind reaches which.
  enum class FriendChange { Add, Delete, Block };
  Outcome<Answer> FriendsList(const std::string& userId, const nlohmann::json& body);
  Outcome<Answer> FriendsChange(const std::string& userId, FriendChange change, const nlohmann::json& body);
  Outcome<Answer> NotificationsList(const std::string& userId, const nlohmann::json& body);
  Outcome<Answer> NotificationsDelete(const std::string& userId, const nlohmann::json& body);
  Outcome<Answer> ChannelJoin(Peer& peer, const nlohmann::json& body);
  Outcome<Answer> ChannelLeave(const std::string& userId, const nlohmann::json& body);
  Outcome<Answer> ChannelMessageSend(Peer& peer, const nlohmann::json& body);
  Outcome<Answer> LeaderboardList(const nlohmann::json& body);
  Outcome<Answer> AccountUpdate(const std::string& userId, const nlohmann::json& body);
  Outcome<Answer> LinkSocial(const std::string& userId, const nlohmann::json& body, bool link);

 private:
  ServerCore& _core;
};

}  // namespace Server
