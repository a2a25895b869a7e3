#include "cluster/ClusterNode.h"

#include <climits>
#include <chrono>
#include <iostream>
#include <thread>

#include "Envelope.h"
#include "MatchMessages.h"
#include "MatchRpcPayloads.h"
#include "Protocol.h"
#include "ServerCore.h"
#include "cluster/RemotePeer.h"
#include "core/JsonFields.h"
#include "net/Peer.h"

namespace Server {

using nlohmann::json;

namespace {
// Redis keys and channels of the cluster, all under one prefix.
const std::string kPrefix = "zarvento:";
const std::string kNodes = kPrefix + "nodes";              // set: every node not yet taken over
const std::string kPresence = kPrefix + "presence";        // hash: user → presence of its newest socket
const std::string kPresenceChannel = kPrefix + "presence-events";
// The node's proof of life: the key expires unless a heartbeat renews it, and a name in kNodes
// without this key counts as dead.
std::string AliveKey(const std::string& node) { return kPrefix + "alive:" + node; }
std::string NodeChannel(const std::string& node) { return kPrefix + "node:" + node; }
// Holds the name of the node the match lives on. MatchesOf is the reverse, a node's set of match
// ids, which TakeOver reads when that node dies.
std::string MatchKey(const std::string& matchId) { return kPrefix + "match:" + matchId; }
std::string MatchesOf(const std::string& node) { return kPrefix + "matches:" + node; }
std::string TablesOf(const std::string& node) { return kPrefix + "tables:" + node; }
// Holds the name of the node doing the takeover, so that two nodes do not both resume the same
// matches.
std::string TakeoverKey(const std::string& node) { return kPrefix + "takeover:" + node; }
std::string FriendTableKey(const std::string& userId) { return kPrefix + "friend-table:" + userId; }
// A list with one entry per waiting search, oldest first, each written as node name, space, match
// id. Room 2 with target 101 gives "zarvento:search:2:101".
std::string SearchKey(int room, int target) {
  return kPrefix + "search:" + std::to_string(room) + ":" + std::to_string(target);
}

// The bus messages between nodes: {"k": kind, ...}.
namespace Bus {
constexpr const char* kKind = "k";
constexpr const char* kSession = "s";
constexpr const char* kUser = "u";
// On a frame this is the node that holds the real socket and gets the answers; on a presence event
// it is the node that published it.
constexpr const char* kOrigin = "o";
constexpr const char* kText = "x";
constexpr const char* kFrame = "frame";  // a socket's frame, to be served on the receiving node
constexpr const char* kSend = "send";    // a frame for a socket of the receiving node
constexpr const char* kClose = "close";  // close that socket of the receiving node
constexpr const char* kGone = "gone";    // that socket (served on the receiving node) closed
constexpr const char* kToUser = "user";  // a frame for every socket of a player on the receiving node
}  // namespace Bus

// A value outside the range of int counts as missing instead of being cut down: 4294967297 would
// otherwise typically turn into 1 and pick a real room.
std::optional<int> IntField(const json& object, const char* key) {
  auto value = JsonFields::Integer(object, key);
  if (!value || *value < INT_MIN || *value > INT_MAX) return std::nullopt;
  return static_cast<int>(*value);
}
}  // namespace

// Opens two connections: _redis runs commands whose answer is needed at once, while _publisher is
// used by the publish thread alone, so that a slow PUBLISH does not hold up the caller. The node
// is not a member of the cluster until Start.
ClusterNode::ClusterNode(ServerCore& core, Scheduler& scheduler, RedisAddress address, std::string name, Post post)
    : _core(core),
      _scheduler(scheduler),
      _redis(address),
      _publisher(std::move(address)),
      _name(std::move(name)),
      _post(std::move(post)) {
  _publishThread = std::thread([this] { PublishLoop(); });
}

// The subscriber stops first so that no new bus messages come in. The join then waits until the
// publish thread has worked off its queue, so destruction can take as long as those publishes do.
ClusterNode::~ClusterNode() {
  if (_subscriber) _subscriber->Stop();
  {
    // The flag changes under the mutex because the loop checks it under the same mutex; otherwise
    // the wake-up could fall between its check and its sleep, and the join would hang.
    std::lock_guard lock(_publishMutex);
    _publishStop = true;
  }
  _publishReady.notify_all();
  _publishThread.join();
}

// Sends the queued messages one by one on its own thread, which keeps them in the order they were
// queued. The mutex is released during the Redis command, so PublishOn does not wait for the
// network.
void ClusterNode::PublishLoop() {
  std::unique_lock lock(_publishMutex);
  for (;;) {
    _publishReady.wait(lock, [this] { return _publishStop || !_publishQueue.empty(); });
    // What was queued goes out even when stopping: a goodbye must not be lost.
    if (_publishQueue.empty()) return;
    auto [channel, text] = std::move(_publishQueue.front());
    _publishQueue.pop_front();
    lock.unlock();
    // A message that fails is logged and dropped, not queued again. An exception leaving the
    // thread function would end the whole process.
    try {
      _publisher.Command({"PUBLISH", channel, text});
    } catch (const std::exception& e) {
      std::cerr << "publishing on the bus failed: " << e.what() << std::endl;
    }
    lock.lock();
  }
}

// Returns as soon as the message is queued; a later failure to publish is not reported to the
// caller.
void ClusterNode::PublishOn(std::string channel, std::string text) {
  {
    std::lock_guard lock(_publishMutex);
    _publishQueue.emplace_back(std::move(channel), std::move(text));
  }
  _publishReady.notify_one();
}

// Unlike the later calls, the commands here are not guarded: if Redis cannot be reached, the
// exception goes to the caller and the node does not start.
void ClusterNode::Start() {
  _subscriber = std::make_unique<RedisSubscriber>(
      _redis.Address(), std::vector<std::string>{NodeChannel(_name), kPresenceChannel},
      [this](const std::string& channel, const std::string& message) {
        // The strings are copied into the task because the references may not outlive this
        // callback.
        _post([this, channel, message] { OnBus(channel, message); });
      });
  // The alive key is set before the name enters kNodes. In the other order, a heartbeat elsewhere
  // could see the name without its key and take over a node that is just starting.
  _redis.Command({"SET", AliveKey(_name), "1", "PX", std::to_string(kAliveMillis)});
  _redis.Command({"SADD", kNodes, _name});
  // A node back under the name of one that died is a new member: when it dies, it is taken over
  // anew.
  _redis.Command({"DEL", TakeoverKey(_name)});
  // Must be set before Beat, which returns at once while it is false; OnBus drops messages until
  // then too.
  _running = true;
  std::cerr << "cluster node " << _name << " joined " << _redis.Address().host << ":" << _redis.Address().port
            << std::endl;
  Beat();
}

// A second call does nothing. The name stays in kNodes and the match ids stay in their set on
// purpose: without the alive key, the next heartbeat of another node treats this one as dead and
// finds the matches to resume.
void ClusterNode::Stop() {
  if (!_running) return;
  _running = false;
  _scheduler.Cancel(_beat);
  if (_subscriber) _subscriber->Stop();
  try {
    // Its saved matches wait for a live node to take them over: at once, not when the key expires.
    _redis.Command({"DEL", AliveKey(_name), TablesOf(_name)});
  } catch (const std::exception& e) {
    std::cerr << "leaving the cluster: " << e.what() << std::endl;
  }
}

// Runs every kBeatSeconds. One failing Redis command skips the rest of the round and marks the
// cluster unhealthy, which makes OnlineEverywhere answer none until a whole round succeeds.
void ClusterNode::Beat() {
  if (!_running) return;
  try {
    // kAliveMillis has to be clearly longer than the time between two beats, or a live node would
    // look dead to the others.
    _redis.Command({"SET", AliveKey(_name), "1", "PX", std::to_string(kAliveMillis)});
    PublishTables();
    auto nodes = _redis.Command({"SMEMBERS", kNodes});
    for (const auto& node : nodes.list) {
      if (node.text == _name) continue;
      // A node seen alive leaves _deadSeen, so that if it dies again its sockets are cleaned up
      // again.
      if (IsAlive(node.text)) _deadSeen.erase(node.text);
      else NodeDied(node.text);
    }
    // Counted after the takeovers, which take the dead nodes' players out of the presence.
    const auto online = _redis.Command({"HLEN", kPresence}).integer;
    // The hash has one field per user, so a player with several sockets counts once.
    _onlineEverywhere = online > 0 ? static_cast<std::size_t>(online) : 0;
    if (_redisDown) std::cerr << "the message bus answers again" << std::endl;
    _redisDown = false;
    _healthy = true;
  } catch (const std::exception& e) {
    // Logged only at the first failure of an outage, not at every beat.
    if (!_redisDown) std::cerr << "cluster heartbeat failed: " << e.what() << std::endl;
    _redisDown = true;
    _healthy = false;
  }
  // Outside the try, so the beats go on during an outage and notice when Redis is back.
  _beat = _scheduler.After(kBeatSeconds, [this] { Beat(); });
}

// Throws when Redis cannot be reached rather than answering false, so a lost bus is not mistaken
// for dead nodes.
bool ClusterNode::IsAlive(const std::string& node) {
  if (node == _name) return _running;
  return _redis.Command({"EXISTS", AliveKey(node)}).integer == 1;
}

// Called at every beat for as long as the dead node is still listed. The socket cleanup runs once
// per death, when the name is first inserted into _deadSeen; the takeover is tried each time, in
// case the node that claimed it did not finish.
void ClusterNode::NodeDied(const std::string& node) {
  for (auto it = _matchHomes.begin(); it != _matchHomes.end();)
    it = it->second == node ? _matchHomes.erase(it) : std::next(it);
  if (_deadSeen.insert(node).second) {
    // Sockets whose matches were there: their clients reconnect and find the match where it
    // lives now. Stand-ins for that node's sockets go: those sockets are gone.
    std::vector<std::string> cut;
    for (const auto& [sessionId, nodes] : _routes)
      if (nodes.count(node)) cut.push_back(sessionId);
    for (const auto& sessionId : cut) {
      _routes.erase(sessionId);
      _core.hub.CloseSession(sessionId);
    }
    // The ids are collected first because RemoteGone erases from _remotes, which would invalidate
    // the iterator of this loop.
    std::vector<std::string> stale;
    for (const auto& [sessionId, remote] : _remotes)
      if (remote->Origin() == node) stale.push_back(sessionId);
    for (const auto& sessionId : stale) RemoteGone(sessionId);
    std::cerr << "cluster node " << node << " is gone: closed " << cut.size() << " sockets whose match was there"
              << std::endl;
  }
  TakeOver(node);
}

// Resumes a dead node's saved matches here and removes its traces from Redis. Returns true when
// this node did the work or already holds the claim, and false when another node holds it.
bool ClusterNode::TakeOver(const std::string& node) {
  // NX lets just one node win the claim. It expires after 60 seconds, so if the winner fails
  // halfway, another attempt becomes possible.
  auto claim = _redis.Command({"SET", TakeoverKey(node), _name, "NX", "EX", "60"});
  if (claim.IsNil()) return _redis.Command({"GET", TakeoverKey(node)}).text == _name;
  auto ids = _redis.Command({"SMEMBERS", MatchesOf(node)});
  std::vector<std::string> matchIds;
  for (const auto& id : ids.list) matchIds.push_back(id.text);
  const auto counts = _core.matches.ResumeSaved(&matchIds);
  // The matches that did not resume (settled, refunded, never started) are nowhere now.
  for (const auto& id : matchIds)
    if (!_core.matches.Find(id)) _redis.Command({"DEL", MatchKey(id)});
  // The dead node's players are not online there any more.
  auto presences = _redis.Command({"HGETALL", kPresence});
  // HGETALL answers names and values in turn, so the step is two: for three players the names are
  // at 0, 2 and 4 and the stored presences at 1, 3 and 5.
  for (std::size_t i = 0; i + 1 < presences.list.size(); i += 2) {
    auto presence = JsonFields::ParseObject(presences.list[i + 1].text);
    if (presence && JsonFields::String(*presence, "node").value_or("") == node)
      _redis.Command({"HDEL", kPresence, presences.list[i].text});
  }
  _redis.Command({"DEL", MatchesOf(node), TablesOf(node)});
  // Comes last: while the name is still listed, heartbeats keep finding the dead node, so an
  // interrupted takeover is tried again.
  _redis.Command({"SREM", kNodes, node});
  std::cerr << "took over node " << node << ": resumed " << counts.resumed << " matches, refunded "
            << counts.refunded << std::endl;
  return true;
}

// Stores this node's open tables as one JSON object from room index to rows, for example {"0":
// [...], "3": [...]}; rooms without tables are left out. TablesElsewhere on the other nodes reads
// it.
void ClusterNode::PublishTables() {
  json rooms = json::object();
  for (std::size_t room = 0; room < _core.config.rooms.size(); ++room) {
    // The rows as list_match answers them (the answer's one list).
    const json listed = _core.matches.ListTables("", static_cast<int>(room));
    for (const auto& item : listed.items())
      if (item.value().is_array() && !item.value().empty()) rooms[std::to_string(room)] = item.value();
  }
  // With no tables left the key is deleted at once instead of waiting to expire. The expiry of two
  // alive periods removes the tables of a node that died.
  if (rooms.empty()) _redis.Command({"DEL", TablesOf(_name)});
  else _redis.Command({"SET", TablesOf(_name), JsonFields::Dump(rooms), "PX", std::to_string(2 * kAliveMillis)});
}

// Reads what each node stored at its last heartbeat, so a table opened since then is missing. If
// Redis fails midway, the rows gathered so far are returned.
json ClusterNode::TablesElsewhere(int room) {
  json rows = json::array();
  try {
    auto nodes = _redis.Command({"SMEMBERS", kNodes});
    for (const auto& node : nodes.list) {
      if (node.text == _name) continue;
      auto text = _redis.Command({"GET", TablesOf(node.text)});
      if (text.IsNil()) continue;
      auto tables = JsonFields::ParseObject(text.text);
      if (!tables) continue;
      auto it = tables->find(std::to_string(room));
      if (it == tables->end() || !it->is_array()) continue;
      for (const auto& row : *it) rows.push_back(row);
    }
  } catch (const std::exception& e) {
    std::cerr << "listing the other nodes' tables failed: " << e.what() << std::endl;
  }
  return rows;
}

// --- sockets of this node ---

void ClusterNode::Connected(const std::shared_ptr<Peer>& peer) {
  _core.router.Connected(peer);
  if (auto presence = _core.hub.PresenceOfSession(peer->SessionId())) {
    json stored = presence->Write();
    // The node name is stored beside the presence fields; SendElsewhere, PresenceElsewhere,
    // Disconnected and TakeOver read it to tell where the player is.
    stored["node"] = _name;
    try {
      _redis.Command({"HSET", kPresence, peer->UserId(), JsonFields::Dump(stored)});
    } catch (const std::exception& e) {
      std::cerr << "publishing a presence failed: " << e.what() << std::endl;
    }
  }
}

void ClusterNode::Disconnected(Peer& peer) {
  // Counted before the router handles the loss, while this socket is still in the hub: a count of
  // one means it is the player's last one here.
  const bool last = _core.hub.SessionsOf(peer.UserId()).size() <= 1;
  _core.router.Disconnected(peer);
  auto routes = _routes.find(peer.SessionId());
  try {
    if (routes != _routes.end()) {
      for (const auto& node : routes->second)
        Publish(node, {{Bus::kKind, Bus::kGone}, {Bus::kSession, peer.SessionId()}});
    }
    if (last) {
      // The entry is removed only if it still names this node. The player may have connected to
      // another node in the meantime, and that newer entry must stay.
      auto stored = _redis.Command({"HGET", kPresence, peer.UserId()});
      auto presence = stored.IsNil() ? std::nullopt : JsonFields::ParseObject(stored.text);
      if (presence && JsonFields::String(*presence, "node").value_or("") == _name)
        _redis.Command({"HDEL", kPresence, peer.UserId()});
    }
  } catch (const std::exception& e) {
    std::cerr << "telling the cluster of a closed socket failed: " << e.what() << std::endl;
  }
  if (routes != _routes.end()) _routes.erase(routes);
}

// Takes each frame of a local socket and either forwards it or serves it here. Text that is not a
// JSON object goes to the local router as well, which decides what to answer.
void ClusterNode::Message(const std::shared_ptr<Peer>& peer, std::string_view text) {
  std::string node;
  bool retry = false;
  if (auto envelope = JsonFields::ParseObject(text)) {
    try {
      node = Destination(*peer, *envelope, retry);
    } catch (const std::exception& e) {
      // Without the bus the frame is served here: a single node's answer beats none.
      std::cerr << "routing a frame failed: " << e.what() << std::endl;
      node.clear();
    }
  }
  // The retry runs later, so it needs its own copy of the text, which is only a view here; the
  // shared pointer keeps the peer alive until then.
  if (retry) {
    // The match's node died a moment ago and another node is taking it over: try again shortly.
    _scheduler.After(kBeatSeconds, [this, peer, copy = std::string(text)] { Message(peer, copy); });
    return;
  }
  if (!node.empty()) Forward(peer, node, text);
  else _core.router.Handle(*peer, text);
  // Released only after the frame was handled, because a search served here joins the queue while
  // it is handled. Released earlier, a search on another node could look at the queue in between
  // and miss it.
  if (!_searchLock.empty()) {
    try {
      _redis.Command({"DEL", _searchLock});
    } catch (const std::exception& e) {
      std::cerr << "releasing the search lock failed: " << e.what() << std::endl;
    }
    _searchLock.clear();
  }
}

// Returns the node that should serve the frame, or an empty string for this one. It is more than a
// lookup: it may take the search lock, pop a waiting search, record a friend's table or take over
// a dead node, so it should run once per attempt. Throws when Redis fails; Message then serves the
// frame here.
std::string ClusterNode::Destination(const Peer& peer, const json& envelope, bool& retry) {
  namespace Kind = Protocol;
  auto body = [&](std::string_view key) -> const json* {
    auto it = envelope.find(std::string(key));
    return it != envelope.end() && it->is_object() ? &*it : nullptr;
  };
  // Match messages go where the match lives.
  for (auto kind : {Kind::kMatchJoin, Kind::kMatchLeave, Kind::kMatchDataSend}) {
    const json* message = body(kind);
    if (!message) continue;
    auto matchId = JsonFields::String(*message, Wire::MatchJoinRequest::kMatchId);
    // A missing, empty or overlong id is left to the local router and never becomes part of a
    // Redis key. A match that lives here needs no lookup.
    if (!matchId || matchId->empty() || matchId->size() > 128 || _core.matches.Find(*matchId)) return "";
    // A throw of a match on another node goes there without asking Redis again: a match never
    // moves while its node lives, and a dead node's homes are forgotten (NodeDied).
    if (auto home = _matchHomes.find(*matchId); home != _matchHomes.end() && kind == Kind::kMatchDataSend)
      return home->second;
    // No owner means that no node has placed such a match, so the local router answers.
    auto owner = _redis.Command({"GET", MatchKey(*matchId)});
    if (owner.IsNil() || owner.text == _name) return "";
    if (IsAlive(owner.text)) {
      // Keeps the cache bounded. Emptying it costs no more than a fresh Redis lookup at the next
      // throw of each match.
      if (_matchHomes.size() > 100000) _matchHomes.clear();
      _matchHomes[*matchId] = owner.text;
      return owner.text;
    }
    // After a successful takeover the match, if it could be resumed, lives here, so the frame is
    // served locally. If another node holds the claim, Message waits one beat and asks again.
    if (!TakeOver(owner.text)) retry = true;
    return "";
  }
  const json* rpc = body(Kind::kRpc);
  if (!rpc) return "";
  auto id = JsonFields::String(*rpc, Wire::RpcCall::kId).value_or("");
  auto payloadText = JsonFields::String(*rpc, Wire::RpcCall::kPayload).value_or("");
  auto payload = JsonFields::ParseObject(payloadText);
  if (!payload) return "";
  if (id == Protocol::Rpc::kFindCommon) {
    // The oldest search of another live node for the same room and target is this player's
    // opponent: the search is served there. A search of this node is served here.
    if (_core.matches.RunningMatchOf(peer.UserId())) return "";
    auto room = IntField(*payload, Wire::MatchRpcKey::kRoom);
    auto point = IntField(*payload, Wire::MatchRpcKey::kPoint);
    if (!room || !point) return "";
    // One search of that room and target at a time in the whole cluster, from the look at the
    // queue to the new search queued: two players searching at once on two nodes find each other.
    const std::string lock = SearchKey(*room, *point) + ":lock";
    // The lock expires after 500 ms, so a node that dies while holding it does not block searches
    // for long. _searchLock is set only when the lock was won, which tells Message whether there
    // is one to release.
    for (int i = 0; i < 200; ++i) {
      if (!_redis.Command({"SET", lock, _name, "NX", "PX", "500"}).IsNil()) {
        _searchLock = lock;
        break;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Popping also clears out the searches of dead nodes. With "a m1" and "b m2" queued and node a
    // dead, the first entry is dropped and "b" is returned. The limit of 16 keeps a long row of
    // dead entries from holding up the frame.
    for (int i = 0; i < 16; ++i) {
      auto entry = _redis.Command({"LPOP", SearchKey(*room, *point)});
      if (entry.IsNil()) return "";
      // The name ends at the first space, so a node name must not contain one: "n 1 m7" would be
      // read as node "n".
      const auto space = entry.text.find(' ');
      const std::string node = entry.text.substr(0, space);
      if (node == _name) return "";
      if (IsAlive(node)) return node;
    }
    return "";
  }
  // Both friends must end up on one node. If A calls first on node a, A's key says a; when B on
  // node b then names A, the call goes to a and B's key says a too, so later calls naming either
  // of them lead there. Each call renews the caller's key for 600 seconds.
  if (id == Protocol::Rpc::kPlayWithFriend || id == Protocol::Rpc::kPlayWithFriendCommon) {
    // A friend's table is on the node that served the friend's call.
    std::string served = _name;
    if (auto uid = JsonFields::String(*payload, Wire::MatchRpcKey::kUid); uid && !uid->empty() && uid->size() <= 128) {
      auto table = _redis.Command({"GET", FriendTableKey(*uid)});
      if (!table.IsNil() && table.text != _name && IsAlive(table.text)) served = table.text;
    }
    _redis.Command({"SET", FriendTableKey(peer.UserId()), served, "EX", "600"});
    return served == _name ? "" : served;
  }
  return "";
}

// The route is noted before the frame is sent: Disconnected uses it to tell that node of a closed
// socket, and NodeDied to find the sockets to close.
void ClusterNode::Forward(const std::shared_ptr<Peer>& peer, const std::string& node, std::string_view text) {
  _routes[peer->SessionId()].insert(node);
  Publish(node, {{Bus::kKind, Bus::kFrame},
                 {Bus::kSession, peer->SessionId()},
                 {Bus::kUser, peer->UserId()},
                 {Bus::kOrigin, _name},
                 {Bus::kText, std::string(text)}});
}

void ClusterNode::Publish(const std::string& node, const json& message) {
  PublishOn(NodeChannel(node), JsonFields::Dump(message));
}

// --- what the other nodes send ---

void ClusterNode::OnBus(const std::string& channel, const std::string& text) {
  // Tasks posted before Stop may still run after it; they are dropped here.
  if (!_running) return;
  auto message = JsonFields::ParseObject(text);
  if (!message) return;
  // Missing fields become empty strings, so a message without a known kind falls through every
  // branch below and is ignored.
  const std::string kind = JsonFields::String(*message, Bus::kKind).value_or("");
  const std::string session = JsonFields::String(*message, Bus::kSession).value_or("");
  const std::string user = JsonFields::String(*message, Bus::kUser).value_or("");
  const std::string origin = JsonFields::String(*message, Bus::kOrigin).value_or("");
  const std::string body = JsonFields::String(*message, Bus::kText).value_or("");
  if (channel == kPresenceChannel) {
    // The node is subscribed to the channel it publishes on, so its own events come back and are
    // skipped.
    if (origin == _name) return;
    auto event = JsonFields::ParseObject(body);
    if (event) _core.status.DeliverToFollowers(user, *event);
    return;
  }
  if (kind == Bus::kFrame) {
    if (session.empty() || user.empty() || origin.empty()) return;
    auto it = _remotes.find(session);
    if (it == _remotes.end()) {
      auto remote = std::make_shared<RemotePeer>(
          user, session, origin,
          [this](const std::string& node, const std::string& sessionId, std::string frame) {
            try {
              Publish(node, {{Bus::kKind, Bus::kSend}, {Bus::kSession, sessionId}, {Bus::kText, std::move(frame)}});
            } catch (const std::exception& e) {
              std::cerr << "sending to another node failed: " << e.what() << std::endl;
            }
          },
          [this](const std::string& node, const std::string& sessionId) {
            try {
              Publish(node, {{Bus::kKind, Bus::kClose}, {Bus::kSession, sessionId}});
            } catch (const std::exception& e) {
              std::cerr << "closing a socket of another node failed: " << e.what() << std::endl;
            }
          });
      it = _remotes.emplace(session, remote).first;
      _core.router.Connected(remote);
    }
    // A session belongs to the user of its first frame; a frame that names another user is
    // dropped.
    if (it->second->UserId() != user) return;
    auto peer = it->second;
    _core.router.Handle(*peer, body);
  } else if (kind == Bus::kSend) {
    _core.hub.SendToSession(session, body);
  } else if (kind == Bus::kClose) {
    _core.hub.CloseSession(session);
  } else if (kind == Bus::kGone) {
    RemoteGone(session);
  } else if (kind == Bus::kToUser) {
    // The player may have left since the sender read the presence; the frame is then dropped.
    if (_core.hub.IsOnline(user)) _core.hub.SendToUser(user, body);
  }
}

// Reached both by a goodbye from the socket's node and by that node's death, so an unknown session
// is simply ignored.
void ClusterNode::RemoteGone(const std::string& sessionId) {
  auto it = _remotes.find(sessionId);
  if (it == _remotes.end()) return;
  auto remote = it->second;
  _remotes.erase(it);
  // The player's presence belongs to the node of the socket: only the match learns of the loss.
  if (_core.hub.Remove(*remote)) _core.matches.Disconnected(remote->UserId());
}

// --- ClusterLink ---

bool ClusterNode::SendElsewhere(const std::string& userId, const std::string& text) {
  // True means the frame was queued for the player's node, not that it arrived. An entry naming
  // this very node gives false, since the caller asks only for players without a socket here.
  try {
    auto stored = _redis.Command({"HGET", kPresence, userId});
    if (stored.IsNil()) return false;
    auto presence = JsonFields::ParseObject(stored.text);
    if (!presence) return false;
    const std::string node = JsonFields::String(*presence, "node").value_or("");
    if (node.empty() || node == _name) return false;
    Publish(node, {{Bus::kKind, Bus::kToUser}, {Bus::kUser, userId}, {Bus::kText, text}});
    return true;
  } catch (const std::exception& e) {
    std::cerr << "sending to a player on another node failed: " << e.what() << std::endl;
    return false;
  }
}

std::optional<Wire::Presence> ClusterNode::PresenceElsewhere(const std::string& userId) {
  try {
    auto stored = _redis.Command({"HGET", kPresence, userId});
    if (stored.IsNil()) return std::nullopt;
    auto presence = JsonFields::ParseObject(stored.text);
    if (!presence || JsonFields::String(*presence, "node").value_or("") == _name) return std::nullopt;
    // A crashed node leaves its presences in the hash until it is taken over; this check keeps
    // those players from showing as online.
    if (!IsAlive(JsonFields::String(*presence, "node").value_or(""))) return std::nullopt;
    return Wire::Presence::Read(*presence);
  } catch (const std::exception& e) {
    std::cerr << "reading a presence failed: " << e.what() << std::endl;
    return std::nullopt;
  }
}

void ClusterNode::PresenceChanged(const Peer& peer, const json& event) {
  if (_remotes.count(peer.SessionId())) return;
  try {
    // Without a presence the stored entry is left as it is, and Disconnected decides about
    // removing it; the event goes out either way.
    if (auto presence = _core.hub.PresenceOfUser(peer.UserId())) {
      json stored = presence->Write();
      stored["node"] = _name;
      _redis.Command({"HSET", kPresence, peer.UserId(), JsonFields::Dump(stored)});
    }
    PublishOn(kPresenceChannel, JsonFields::Dump(json{{Bus::kUser, peer.UserId()}, {Bus::kOrigin, _name},
                                                      {Bus::kText, JsonFields::Dump(event)}}));
  } catch (const std::exception& e) {
    std::cerr << "publishing a presence failed: " << e.what() << std::endl;
  }
}

// Writes both directions: match to node for routing frames, and node to matches for a takeover.
// Setting the key again replaces the earlier owner. Neither record expires, so MatchGone has to
// remove them.
void ClusterNode::MatchPlaced(const std::string& matchId) {
  try {
    _redis.Command({"SET", MatchKey(matchId), _name});
    _redis.Command({"SADD", MatchesOf(_name), matchId});
  } catch (const std::exception& e) {
    std::cerr << "placing match " << matchId << " failed: " << e.what() << std::endl;
  }
}

// If this fails, the records stay behind until this node is taken over, where ids that do not
// resume are cleared.
void ClusterNode::MatchGone(const std::string& matchId) {
  try {
    _redis.Command({"DEL", MatchKey(matchId)});
    _redis.Command({"SREM", MatchesOf(_name), matchId});
  } catch (const std::exception& e) {
    std::cerr << "clearing match " << matchId << " failed: " << e.what() << std::endl;
  }
}

// Added at the tail while Destination pops from the head, so the longest waiting search is matched
// first. Node n1 with match m7 is stored as "n1 m7".
void ClusterNode::SearchQueued(int room, int target, const std::string& matchId) {
  try {
    _redis.Command({"RPUSH", SearchKey(room, target), _name + " " + matchId});
  } catch (const std::exception& e) {
    std::cerr << "queueing a search failed: " << e.what() << std::endl;
  }
}

// Asks the shared database rather than Redis, so it works while the bus is down. It takes the
// player's newest stake whose match money is still running, and does not exclude matches of this
// node.
std::optional<std::string> ClusterNode::RunningMatchElsewhere(const std::string& userId) {
  auto lock = _core.db.Lock();
  auto s = _core.db.Prepare(
      "SELECT match_money.match_id FROM ledger JOIN match_money ON match_money.match_id = ledger.ref "
      "WHERE ledger.user_id = ? AND ledger.reason = 'stake' AND match_money.state = 'running' "
      "ORDER BY ledger.id DESC LIMIT 1");
  s.Bind(1, userId);
  if (s.Step()) return s.Text(0);
  return std::nullopt;
}

std::optional<std::size_t> ClusterNode::OnlineEverywhere() const {
  if (!_healthy) return std::nullopt;
  return _onlineEverywhere.load();
}

}  // namespace Server
