#pragma once
// Who is connected: every open socket by player, the presences the protocol shows, and the one
// place that pushes envelopes to players. Shared by the lobby and the match strands: every
// call takes the hub's lock (a socket's Send only queues the frame).
#include <nlohmann/json.hpp>

#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "Presence.h"
#include "net/Peer.h"

#include "cluster/ClusterLink.h"

namespace Server {

using Presence = Wire::Presence;

class PeerHub {
 public:
  void Add(std::shared_ptr<Peer> peer, std::string username);
  // Returns true when that was the player's last socket.
  bool Remove(const Peer& peer);
  bool IsOnline(const std::string& userId) const;
  std::size_t OnlineCount() const;
  std::size_t SocketCount() const;

  // To every socket of the player; with none here, through the cluster to the node holding one.
  void SendToUser(const std::string& userId, const std::string& text) const;
  // One frame to one socket of this node, if it is open.
  void SendToSession(const std::string& sessionId, std::string text) const;
  // Closes one socket of this node, if it is open.
  void CloseSession(const std::string& sessionId) const;
  // Pushes one envelope {key: body} to every socket of the player.
  void PushToUser(const std::string& userId, std::string_view key, const nlohmann::json& body) const;
  void PushToSession(const std::string& sessionId, std::string_view key, const nlohmann::json& body) const;

  // The presence of a socket, or of the player's most recent socket (on any node of a cluster).
  std::optional<Presence> PresenceOfSession(const std::string& sessionId) const;
  std::optional<Presence> PresenceOfUser(const std::string& userId) const;
  void SetStatus(const std::string& sessionId, std::string status);
  void SetUsername(const std::string& userId, const std::string& username);
  std::vector<std::string> SessionsOf(const std::string& userId) const;

  // Closes every socket (shutdown).
  void CloseAll();

  // The other nodes of a cluster; none for a server on its own.
  void SetCluster(ClusterLink* cluster) { _cluster = cluster; }
  ClusterLink* Cluster() const { return _cluster; }

 private:
  struct Connection {
    std::shared_ptr<Peer> peer;
    Presence presence;
  };
  void SendLocked(const std::string& userId, const std::string& text) const;
  std::optional<Presence> PresenceLocked(const std::string& sessionId) const;

  mutable std::mutex _mutex;
  std::unordered_map<std::string, Connection> _bySession;
  std::unordered_map<std::string, std::vector<std::string>> _byUser;  // sessions, oldest first
  ClusterLink* _cluster = nullptr;
};

}  // namespace Server
