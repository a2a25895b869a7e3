#pragma once
// One player's realtime socket: reads frames and hands them to the game strand, writes what the
// game queues, in order. Closes a socket that stays silent too long or falls too far behind.
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "core/Scheduler.h"
#include "net/ConnectionLimits.h"
#include "net/Peer.h"
#include "web/HttpTypes.h"

namespace Server {

class WebSocketSession : public Peer, public std::enable_shared_from_this<WebSocketSession> {
 public:
  static constexpr std::size_t kMaxFrameBytes = 64 * 1024;
  static constexpr std::size_t kMaxQueuedFrames = 4096;

  struct Hooks {
    // Each runs on the game strand.
    std::function<void(std::shared_ptr<WebSocketSession>)> connected;
    std::function<void(std::shared_ptr<WebSocketSession>, std::string)> message;
    std::function<void(std::shared_ptr<WebSocketSession>)> closed;
  };

  // `clock`: the timers of the socket's network thread (the idle time runs on it). `ticket`: the
  // connection's place under the per-address cap, kept while the socket is open.
  WebSocketSession(boost::beast::tcp_stream&& stream, std::string userId, Hooks hooks, double idleTimeoutSeconds,
                   Scheduler& clock, ConnectionLimits::Ticket ticket = {});
  void Accept(HttpRequest request);

  const std::string& UserId() const override { return _userId; }
  const std::string& SessionId() const override { return _sessionId; }
  void Send(std::string text) override;
  void Close() override;

 private:
  void OnAccept(boost::beast::error_code ec);
  void Read();
  void OnRead(boost::beast::error_code ec, std::size_t bytes);
  void Write();
  void OnWrite(boost::beast::error_code ec, std::size_t bytes);
  void Finish();
  // Anything the peer sends (messages, pings, pongs) keeps the socket open for the idle time.
  void Active() { _lastActive = _clock.Now(); }
  void WatchIdle(double seconds);

  boost::beast::websocket::stream<boost::beast::tcp_stream> _ws;
  boost::beast::flat_buffer _buffer;
  std::string _userId;
  std::string _sessionId;
  Hooks _hooks;
  double _idleTimeout;
  Scheduler& _clock;
  ConnectionLimits::Ticket _ticket;
  double _lastActive = 0;
  std::optional<Scheduler::TimerId> _idleTimer;
  std::deque<std::string> _queue;
  bool _accepted = false;
  bool _closing = false;
  std::atomic<bool> _finished{false};
};

}  // namespace Server
