/*
 * Keeps two maps in step under one mutex: the first finds a socket and its presence by session id,
 * the second lists a player's session ids. Sends to a player go through the second map to the
 * first, and to the cluster only when the player has no socket here. Peers and the cluster link
 * are called with the lock held, and the mutex is not recursive, so they must not call back into
 * the hub on the same thread.
 */
#include "net/PeerHub.h"

#include <algorithm>

#include "core/JsonFields.h"

namespace Server {

void PeerHub::Add(std::shared_ptr<Peer> peer, std::string username) {
  // Both ids are copied first because the pointer is moved away below, before the presence is
  // built.
  const std::string sessionId = peer->SessionId();
  const std::string userId = peer->UserId();
  std::lock_guard lock(_mutex);
  _bySession[sessionId] = Connection{std::move(peer), Presence{userId, sessionId, std::move(username), ""}};
  _byUser[userId].push_back(sessionId);
}

bool PeerHub::Remove(const Peer& peer) {
  std::lock_guard lock(_mutex);
  auto it = _bySession.find(peer.SessionId());
  // Compared by address, not by id alone: a peer that was never added, or is already removed,
  // cannot take out another's entry.
  if (it == _bySession.end() || it->second.peer.get() != &peer) return false;
  _bySession.erase(it);
  auto user = _byUser.find(peer.UserId());
  if (user == _byUser.end()) return false;
  auto& sessions = user->second;
  sessions.erase(std::remove(sessions.begin(), sessions.end(), peer.SessionId()), sessions.end());
  // With two sockets open, removing the first returns false and the second true. The emptied list
  // goes too, so that having an entry in this map means being online.
  if (!sessions.empty()) return false;
  _byUser.erase(user);
  return true;
}

bool PeerHub::IsOnline(const std::string& userId) const {
  std::lock_guard lock(_mutex);
  return _byUser.count(userId) > 0;
}

// Counts players, not sockets: one player with three sockets adds 1 here and 3 to SocketCount.
std::size_t PeerHub::OnlineCount() const {
  std::lock_guard lock(_mutex);
  return _byUser.size();
}

std::size_t PeerHub::SocketCount() const {
  std::lock_guard lock(_mutex);
  return _bySession.size();
}

// The caller holds the lock; taking it here again would deadlock.
void PeerHub::SendLocked(const std::string& userId, const std::string& text) const {
  auto user = _byUser.find(userId);
  if (user == _byUser.end()) {
    if (_cluster) _cluster->SendElsewhere(userId, text);
    return;
  }
  for (const auto& sessionId : user->second) {
    auto it = _bySession.find(sessionId);
    if (it != _bySession.end()) it->second.peer->Send(text);
  }
}

void PeerHub::SendToUser(const std::string& userId, const std::string& text) const {
  std::lock_guard lock(_mutex);
  SendLocked(userId, text);
}

void PeerHub::PushToUser(const std::string& userId, std::string_view key, const nlohmann::json& body) const {
  // Spares building the envelope when nobody could get it. IsOnline takes the lock itself, so it
  // has to run before the lock below; SendLocked looks the player up afresh, as the last socket
  // may close in between.
  if (!IsOnline(userId) && !_cluster) return;
  nlohmann::json envelope = nlohmann::json::object();
  envelope[std::string(key)] = body;
  const std::string text = JsonFields::Dump(envelope);
  std::lock_guard lock(_mutex);
  SendLocked(userId, text);
}

void PeerHub::PushToSession(const std::string& sessionId, std::string_view key, const nlohmann::json& body) const {
  nlohmann::json envelope = nlohmann::json::object();
  envelope[std::string(key)] = body;
  SendToSession(sessionId, JsonFields::Dump(envelope));
}

void PeerHub::SendToSession(const std::string& sessionId, std::string text) const {
  std::lock_guard lock(_mutex);
  auto it = _bySession.find(sessionId);
  if (it != _bySession.end()) it->second.peer->Send(std::move(text));
}

void PeerHub::CloseSession(const std::string& sessionId) const {
  std::lock_guard lock(_mutex);
  auto it = _bySession.find(sessionId);
  if (it != _bySession.end()) it->second.peer->Close();
}

std::optional<Presence> PeerHub::PresenceLocked(const std::string& sessionId) const {
  auto it = _bySession.find(sessionId);
  if (it == _bySession.end()) return std::nullopt;
  return it->second.presence;
}

std::optional<Presence> PeerHub::PresenceOfSession(const std::string& sessionId) const {
  std::lock_guard lock(_mutex);
  return PresenceLocked(sessionId);
}

std::optional<Presence> PeerHub::PresenceOfUser(const std::string& userId) const {
  std::lock_guard lock(_mutex);
  auto user = _byUser.find(userId);
  if (user == _byUser.end() || user->second.empty())
    return _cluster ? _cluster->PresenceElsewhere(userId) : std::nullopt;
  // New sessions are appended, so the last is the most recent.
  return PresenceLocked(user->second.back());
}

void PeerHub::SetStatus(const std::string& sessionId, std::string status) {
  std::lock_guard lock(_mutex);
  auto it = _bySession.find(sessionId);
  if (it != _bySession.end()) it->second.presence.status = std::move(status);
}

void PeerHub::SetUsername(const std::string& userId, const std::string& username) {
  std::lock_guard lock(_mutex);
  auto user = _byUser.find(userId);
  if (user == _byUser.end()) return;
  // Relies on each listed id having an entry: the index operator would otherwise insert one with a
  // null peer, which CloseAll would then call.
  for (const auto& sessionId : user->second) _bySession[sessionId].presence.username = username;
}

std::vector<std::string> PeerHub::SessionsOf(const std::string& userId) const {
  std::lock_guard lock(_mutex);
  auto user = _byUser.find(userId);
  // A copy, usable without the lock, though sockets may come and go meanwhile.
  return user == _byUser.end() ? std::vector<std::string>{} : user->second;
}

void PeerHub::CloseAll() {
  std::lock_guard lock(_mutex);
  // Entries stay until Remove is called for each peer; a Close that removed its peer right here
  // would deadlock.
  for (auto& [sessionId, connection] : _bySession) connection.peer->Close();
}

}  // namespace Server
