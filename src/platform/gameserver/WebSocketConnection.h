#pragma once
// One WebSocket connection on the network thread: resolve, TCP, TLS when the endpoint wants it,
// the upgrade, then a read loop and one write queue (text frames and the keep-alive pings in
// order). Network thread only; made and driven by Socket.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <boost/asio/io_context.hpp>

#include "platform/gameserver/Endpoint.h"
#include "platform/loop/Result.h"

class WebSocketConnection {
 public:
  struct Callbacks {
    std::function<void()> onOpen;
    std::function<void(std::string_view)> onFrame;
    // Once, at the end: `wasOpen` tells a lost connection from a failed attempt.
    std::function<void(const Error&, bool wasOpen)> onClosed;
  };

  static std::shared_ptr<WebSocketConnection> Make(boost::asio::io_context& context, const Endpoint& endpoint,
                                                   Callbacks callbacks);
  virtual ~WebSocketConnection() = default;

  // `target`: the path with its query. Fails through onClosed after `timeoutSeconds`.
  virtual void Start(std::string target, int timeoutSeconds) = 0;
  virtual void Write(std::string text) = 0;
  // Sends the close frame after what is queued; onClosed follows.
  virtual void Close() = 0;
  // Drops the connection at once (no close handshake); onClosed follows.
  virtual void Abort(const Error& reason) = 0;
};
