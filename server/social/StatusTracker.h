#pragma once
// Presence status texts and who follows whom: status_update, status_follow and the
// status_presence_event pushed to followers when a followed player's status changes or the
// player goes offline. On the game strand only.
#include <nlohmann/json.hpp>

#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "net/PeerHub.h"

namespace Server {

class StatusTracker {
 public:
  static constexpr std::size_t kMaxStatusBytes = 2048;
  static constexpr std::size_t kMaxFollows = 1000;

  explicit StatusTracker(PeerHub& hub) : _hub(hub) {}
  void Update(const Peer& peer, std::string status);
  // The presences of the followed players that are online now.
  nlohmann::json Follow(const Peer& peer, const std::vector<std::string>& userIds);
  // A socket closed; `lastSocket` when the player has none left (followers see a leave).
  void Disconnected(const Peer& peer, const Presence& lastPresence, bool lastSocket);
  // A presence event of a player on another node of the cluster, for this node's followers.
  void DeliverToFollowers(const std::string& userId, const nlohmann::json& event) { PushToFollowers(userId, event); }

 private:
  void PushToFollowers(const std::string& userId, const nlohmann::json& event);

  PeerHub& _hub;
  std::unordered_map<std::string, std::unordered_set<std::string>> _followers;  // followed user → sessions
  std::unordered_map<std::string, std::vector<std::string>> _following;         // session → followed users
};

}  // namespace Server
