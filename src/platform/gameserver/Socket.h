#pragma once
// The realtime socket over WebSocket (Boost.Beast on the shared network thread). Make it with
// Client::NewSocket(). Frames are read on the network thread, events raised there; results reach
// the main loop through MainThreadDispatcher. Call its methods from the main loop.
#include <atomic>
#include <chrono>
#include <memory>

#include "platform/gameserver/Endpoint.h"
#include "platform/gameserver/EnvelopeSocket.h"

class WebSocketConnection;

class Socket : public EnvelopeSocket, public std::enable_shared_from_this<Socket> {
 public:
  // The keep-alive ping interval (15 s); tests shorten it.
  static void SetPingInterval(std::chrono::milliseconds interval) { _pingInterval = interval; }
  static std::chrono::milliseconds PingInterval() { return _pingInterval.load(); }

  explicit Socket(Endpoint endpoint);
  ~Socket() override;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  Future<Unit> Connect(const Session& session, bool appearOnline, int timeoutSeconds) override;
  Future<Unit> Close() override;
  bool IsConnected() const override { return _state == State::Connected; }
  bool IsConnecting() const override { return _state == State::Connecting; }

 protected:
  Future<nlohmann::json> Send(std::string_view key, nlohmann::json body, std::string_view answerKey,
                              bool expectsAnswer) override;

 private:
  enum class State { Closed, Connecting, Connected };
  // Network thread: what the connection reports.
  void OnOpen();
  void OnClosed(const Error& reason, bool wasConnected);

  static inline std::atomic<std::chrono::milliseconds> _pingInterval{std::chrono::seconds(15)};

  Endpoint _endpoint;
  std::atomic<State> _state{State::Closed};
  // Network thread only.
  std::shared_ptr<WebSocketConnection> _connection;
  std::optional<Promise<Unit>> _connectPromise;
  std::vector<Promise<Unit>> _closePromises;
};
