/*
 * Keeps two maps that mirror each other, one from followed user to sessions and one from session
 * to followed users, so a push and a clean-up each take a direct lookup. Update and Disconnected
 * build one event, push it to the sessions here and hand the same event to the cluster when there
 * is one.
 */
#include "social/StatusTracker.h"

#include "Presence.h"
#include "Protocol.h"

namespace Server {

using nlohmann::json;

void StatusTracker::Update(const Peer& peer, std::string status) {
  _hub.SetStatus(peer.SessionId(), std::move(status));
  auto presence = _hub.PresenceOfSession(peer.SessionId());
  if (!presence) return;
  const auto event = Wire::StatusPresenceEvent{{*presence}, {}}.Write();
  PushToFollowers(peer.UserId(), event);
  if (auto* cluster = _hub.Cluster()) cluster->PresenceChanged(peer, event);
}

json StatusTracker::Follow(const Peer& peer, const std::vector<std::string>& userIds) {
  auto& following = _following[peer.SessionId()];
  Wire::StatusAnswer answer;
  for (const auto& userId : userIds) {
    if (following.size() >= kMaxFollows) break;
    // Only a first follow enters the second map, so a repeated id uses up no room, yet its
    // presence is still answered.
    if (_followers[userId].insert(peer.SessionId()).second) following.push_back(userId);
    if (auto presence = _hub.PresenceOfUser(userId)) answer.presences.push_back(*presence);
  }
  return answer.Write();
}

void StatusTracker::Disconnected(const Peer& peer, const Presence& lastPresence, bool lastSocket) {
  if (auto it = _following.find(peer.SessionId()); it != _following.end()) {
    for (const auto& userId : it->second) {
      auto followers = _followers.find(userId);
      if (followers == _followers.end()) continue;
      followers->second.erase(peer.SessionId());
      // An empty set goes too, or the map would keep an entry for a user nobody follows.
      if (followers->second.empty()) _followers.erase(followers);
    }
    _following.erase(it);
  }
  if (lastSocket) {
    const auto event = Wire::StatusPresenceEvent{{}, {lastPresence}}.Write();
    PushToFollowers(peer.UserId(), event);
    if (auto* cluster = _hub.Cluster()) cluster->PresenceChanged(peer, event);
  }
}

void StatusTracker::PushToFollowers(const std::string& userId, const json& event) {
  auto it = _followers.find(userId);
  if (it == _followers.end()) return;
  for (const auto& sessionId : it->second) _hub.PushToSession(sessionId, Protocol::kStatusPresenceEvent, event);
}

}  // namespace Server
