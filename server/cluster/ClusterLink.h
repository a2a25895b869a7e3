#pragma once
// What the game logic asks of the other nodes when several servers share one database and one
// message bus. A single server has none (PeerHub::Cluster() is null) and behaves exactly as if
// it were alone; the cluster mode (ClusterNode) answers through Redis.
#include <nlohmann/json.hpp>

#include <cstddef>
#include <optional>
#include <string>

#include "Presence.h"

namespace Server {

class Peer;

class ClusterLink {
 public:
  virtual ~ClusterLink() = default;
  // A frame for a player with no socket on this node; false when no node holds one.
  virtual bool SendElsewhere(const std::string& userId, const std::string& text) = 0;
  // The presence of a player connected to another node, if any.
  virtual std::optional<Wire::Presence> PresenceElsewhere(const std::string& userId) = 0;
  // A socket of this node changed its presence (`event` is a status_presence_event body).
  virtual void PresenceChanged(const Peer& peer, const nlohmann::json& event) = 0;
  // A match now lives on this node, or is gone from it.
  virtual void MatchPlaced(const std::string& matchId) = 0;
  virtual void MatchGone(const std::string& matchId) = 0;
  // A search of this node waits for an opponent of that room and target.
  virtual void SearchQueued(int room, int target, const std::string& matchId) = 0;
  // The open tables of that room on the other nodes, as list_match rows (each with "owner").
  virtual nlohmann::json TablesElsewhere(int room) = 0;
  // The running match of a player on any node, from the shared books.
  virtual std::optional<std::string> RunningMatchElsewhere(const std::string& userId) = 0;
  // The players online on every node, as the last heartbeat counted them; none while the bus
  // cannot be reached.
  virtual std::optional<std::size_t> OnlineEverywhere() const = 0;
};

}  // namespace Server
