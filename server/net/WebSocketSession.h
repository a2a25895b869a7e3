#pragma once
// One player's realtime socket: reads frames and hands them to the game strand, writes what the
// game queues, in order. Closes a socket that stays silent too long or falls too far behind.
//
// What it reads is held back by the game: at most kMaxUnansweredFrames of its frames wait for the
// game strand at a time, and the next read starts only when one of them has been handled, so a
// socket sending faster than the game answers fills its own buffers, not the server's. A socket
// (or an account, over all its sockets) past its request budget is answered with the protocol's
// error and closed.
#include <boost/asio/strand.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/Scheduler.h"
#include "net/ConnectionLimits.h"
#include "net/Peer.h"
#include "net/RequestBudget.h"
#include "web/HttpTypes.h"

namespace Server {

class WebSocketSession : public Peer, public std::enable_shared_from_this<WebSocketSession> {
 public:
  static constexpr std::size_t kMaxFrameBytes = 64 * 1024;
  static constexpr std::size_t kMaxQueuedFrames = 4096;
  static constexpr int kMaxUnansweredFrames = 16;

  struct Hooks {
    // Each runs on the socket's network thread. `message` must call Handled() once the frame
    // has been dealt with (from any thread).
    std::function<void(std::shared_ptr<WebSocketSession>)> connected;
    std::function<void(std::shared_ptr<WebSocketSession>, std::string)> message;
    std::function<void(std::shared_ptr<WebSocketSession>)> closed;
  };

  // `clock`: the timers of the socket's network thread (the idle time runs on it). `ticket`: the
  // connection's place under the per-address cap, kept while the socket is open.
  // `budgets`: the request budgets (none: no limit).
  WebSocketSession(boost::beast::tcp_stream&& stream, std::string userId, Hooks hooks, double idleTimeoutSeconds,
                   Scheduler& clock, ConnectionLimits::Ticket ticket = {},
                   std::shared_ptr<RequestBudgets> budgets = nullptr);
  void Accept(HttpRequest request);
  // One frame handed to `message` has been dealt with; safe from any thread.
  void Handled();

  const std::string& UserId() const override { return _userId; }
  const std::string& SessionId() const override { return _sessionId; }
  void Send(std::string text) override;
  void Close() override;

 private:
  void OnAccept(boost::beast::error_code ec);
  void Read();
  void OnRead(boost::beast::error_code ec, std::size_t bytes);
  bool WithinBudget();
  // Answers the frame with the protocol's error for a client over its budget, then closes.
  void RefuseOverBudget(const std::string& text);
  void Write();
  // Moves what Send gathered onto the write queue (on the socket's thread).
  void Flush();
  void OnWrite(boost::beast::error_code ec, std::size_t bytes);
  void Finish();
  // Closes the connection at once, without the WebSocket close handshake.
  void Drop();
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
  std::shared_ptr<RequestBudgets> _budgets;
  std::unique_ptr<RequestBudget> _socketBudget;
  std::shared_ptr<RequestBudget> _accountBudget;
  int _unanswered = 0;        // network thread only
  bool _readPaused = false;   // network thread only
  bool _dropAfterWrites = false;
  std::uint64_t _framesPassed = 0;
  double _lastActive = 0;
  std::optional<Scheduler::TimerId> _idleTimer;
  std::deque<std::string> _queue;
  // Frames sent from other threads since the last flush: a burst of them (a throw's answers)
  // crosses to the socket's thread in one post.
  std::mutex _outboxMutex;
  std::vector<std::string> _outbox;
  bool _accepted = false;
  bool _closing = false;
  std::atomic<bool> _finished{false};
};

}  // namespace Server
