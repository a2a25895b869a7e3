#pragma once
// A socket of another node, as this node's game logic sees it: a player whose socket is there
// sent a frame for a match that lives here. What this node sends it travels back through the
// message bus to the node holding the socket.
#include <functional>
#include <string>

#include "net/Peer.h"

namespace Server {

class RemotePeer : public Peer {
 public:
  using SendFn = std::function<void(const std::string& origin, const std::string& sessionId, std::string text)>;
  using CloseFn = std::function<void(const std::string& origin, const std::string& sessionId)>;
  RemotePeer(std::string userId, std::string sessionId, std::string origin, SendFn send, CloseFn close)
      : _userId(std::move(userId)), _sessionId(std::move(sessionId)), _origin(std::move(origin)),
        _send(std::move(send)), _close(std::move(close)) {}

  const std::string& UserId() const override { return _userId; }
  const std::string& SessionId() const override { return _sessionId; }
  const std::string& Origin() const { return _origin; }
  void Send(std::string text) override { _send(_origin, _sessionId, std::move(text)); }
  void Close() override { _close(_origin, _sessionId); }

 private:
  std::string _userId;
  std::string _sessionId;
  std::string _origin;
  SendFn _send;
  CloseFn _close;
};

}  // namespace Server
