#pragma once
// One node of a cluster of game servers that share one database and one Redis. Players connect
// to any node; a match lives on the node that made it. A frame a socket here sends for a match
// (or a search, or a friend's table) that lives on another node travels there through Redis and
// is served there as if the socket were local (RemotePeer); what that node sends the player comes
// back the same way. Presence, notifications and chat reach players on every node. Each node
// keeps a liveness key in Redis; when one dies, a live node resumes its saved matches and the
// other nodes close the sockets whose matches were there, so their clients reconnect and rejoin.
//
// Everything here runs on the game strand except the bus listener, which posts what it hears
// there.
#include <nlohmann/json.hpp>

#include <atomic>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>

#include "cluster/ClusterLink.h"
#include "cluster/RedisClient.h"
#include "core/Scheduler.h"

namespace Server {

class Peer;
class RemotePeer;
class ServerCore;

class ClusterNode : public ClusterLink {
 public:
  // Liveness: refreshed every kBeatSeconds, gone kAliveMillis after the last refresh. A node
  // whose game thread stalls longer than that is taken over while it still runs: the expiry is
  // well above the slowest throw answer measured at full load (0.67 s, docs/benchmarks.md).
  static constexpr double kBeatSeconds = 0.5;
  static constexpr int kAliveMillis = 3000;
  using Post = std::function<void(std::function<void()>)>;

  // Connects to Redis (throws when it cannot). `post` runs work on the game strand.
  ClusterNode(ServerCore& core, Scheduler& scheduler, RedisAddress address, std::string name, Post post);
  ~ClusterNode() override;
  // Joins the cluster: listens on the bus, announces the node and starts its heartbeat.
  void Start();
  // Leaves: the heartbeat stops and the liveness key goes, so a live node takes the matches over.
  void Stop();
  const std::string& Name() const { return _name; }
  // Whether the last heartbeat reached Redis; safe from any thread (the health check).
  bool Healthy() const { return _healthy; }

  // The socket hooks, in place of the router's own.
  void Connected(const std::shared_ptr<Peer>& peer);
  void Message(const std::shared_ptr<Peer>& peer, std::string_view text);
  void Disconnected(Peer& peer);

  // ClusterLink
  bool SendElsewhere(const std::string& userId, const std::string& text) override;
  std::optional<Wire::Presence> PresenceElsewhere(const std::string& userId) override;
  void PresenceChanged(const Peer& peer, const nlohmann::json& event) override;
  void MatchPlaced(const std::string& matchId) override;
  void MatchGone(const std::string& matchId) override;
  void SearchQueued(int room, int target, const std::string& matchId) override;
  nlohmann::json TablesElsewhere(int room) override;
  std::optional<std::string> RunningMatchElsewhere(const std::string& userId) override;
  std::optional<std::size_t> OnlineEverywhere() const override;

  // One heartbeat: the liveness key, this node's open tables, the count of players online on
  // every node, and the takeover of dead nodes.
  void Beat();
  bool IsAlive(const std::string& node);
  // Takes over a dead node's matches if no other node has; returns true when they are here now.
  bool TakeOver(const std::string& node);

 private:
  void OnBus(const std::string& channel, const std::string& text);
  void Forward(const std::shared_ptr<Peer>& peer, const std::string& node, std::string_view text);
  // The node a frame must be served on, or empty for this one.
  std::string Destination(const Peer& peer, const nlohmann::json& envelope, bool& retry);
  // Queued for the publishing thread, in order: the game thread never waits for a PUBLISH.
  void Publish(const std::string& node, const nlohmann::json& message);
  void PublishOn(std::string channel, std::string text);
  void PublishLoop();
  void RemoteGone(const std::string& sessionId);
  void NodeDied(const std::string& node);
  void PublishTables();

  ServerCore& _core;
  Scheduler& _scheduler;
  RedisClient _redis;
  RedisClient _publisher;  // the publishing thread's own connection
  std::string _name;
  Post _post;
  std::unique_ptr<RedisSubscriber> _subscriber;
  Scheduler::TimerId _beat = 0;
  bool _running = false;
  bool _redisDown = false;
  std::atomic<bool> _healthy{true};
  std::atomic<std::size_t> _onlineEverywhere{0};  // players in the shared presence, at the last beat
  // Sockets of this node whose frames went to other nodes: session → nodes.
  std::unordered_map<std::string, std::set<std::string>> _routes;
  // Sockets of other nodes served here: session → its stand-in.
  std::unordered_map<std::string, std::shared_ptr<RemotePeer>> _remotes;
  std::set<std::string> _deadSeen;
  std::string _searchLock;
  // Where the matches of other nodes live, as last read from Redis (forgotten when a node dies).
  std::unordered_map<std::string, std::string> _matchHomes;
  std::mutex _publishMutex;
  std::condition_variable _publishReady;
  std::deque<std::pair<std::string, std::string>> _publishQueue;
  bool _publishStop = false;
  std::thread _publishThread;  // the cluster-wide search lock this node holds while it serves a search  // nodes already handled as dead
};

}  // namespace Server
