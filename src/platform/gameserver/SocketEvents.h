#pragma once
// The socket's events, one handler each. Handlers are raised on the socket's own thread (the
// network thread for a real socket, the test's thread for the scripted one): queue game work to
// the main loop. Setting a handler replaces the earlier one; setting an empty one removes it.
#include <functional>
#include <mutex>

#include "platform/gameserver/GameServerTypes.h"
#include "platform/loop/Result.h"

class SocketEvents {
 public:
  using ConnectedHandler = std::function<void()>;
  using ClosedHandler = std::function<void()>;
  using ErrorHandler = std::function<void(const Error&)>;
  using MatchStateHandler = std::function<void(const MatchState&)>;
  using MatchPresenceHandler = std::function<void(const MatchPresenceEvent&)>;
  using StatusPresenceHandler = std::function<void(const StatusPresenceEvent&)>;
  using ChannelMessageHandler = std::function<void(const ChannelMessage&)>;
  using NotificationHandler = std::function<void(const Notification&)>;

  virtual ~SocketEvents() = default;

  void SetOnConnected(ConnectedHandler handler) { Store(_connected, std::move(handler)); }
  void SetOnClosed(ClosedHandler handler) { Store(_closed, std::move(handler)); }
  void SetOnReceivedError(ErrorHandler handler) { Store(_error, std::move(handler)); }
  void SetOnReceivedMatchState(MatchStateHandler handler) { Store(_matchState, std::move(handler)); }
  void SetOnReceivedMatchPresence(MatchPresenceHandler handler) { Store(_matchPresence, std::move(handler)); }
  void SetOnReceivedStatusPresence(StatusPresenceHandler handler) { Store(_statusPresence, std::move(handler)); }
  void SetOnReceivedChannelMessage(ChannelMessageHandler handler) { Store(_channelMessage, std::move(handler)); }
  void SetOnReceivedNotification(NotificationHandler handler) { Store(_notification, std::move(handler)); }

 protected:
  // A copy is taken under the lock and called outside it, so a handler may replace handlers.
  void RaiseConnected() { Raise(_connected); }
  void RaiseClosed() { Raise(_closed); }
  void RaiseError(const Error& e) { Raise(_error, e); }
  void RaiseMatchState(const MatchState& m) { Raise(_matchState, m); }
  void RaiseMatchPresence(const MatchPresenceEvent& m) { Raise(_matchPresence, m); }
  void RaiseStatusPresence(const StatusPresenceEvent& s) { Raise(_statusPresence, s); }
  void RaiseChannelMessage(const ChannelMessage& m) { Raise(_channelMessage, m); }
  void RaiseNotification(const Notification& n) { Raise(_notification, n); }

 private:
  template <class H>
  void Store(H& slot, H handler) {
    std::lock_guard lock(_mutex);
    slot = std::move(handler);
  }
  template <class H, class... Args>
  void Raise(const H& slot, const Args&... args) {
    H copy;
    {
      std::lock_guard lock(_mutex);
      copy = slot;
    }
    if (copy) copy(args...);
  }

  std::mutex _mutex;
  ConnectedHandler _connected;
  ClosedHandler _closed;
  ErrorHandler _error;
  MatchStateHandler _matchState;
  MatchPresenceHandler _matchPresence;
  StatusPresenceHandler _statusPresence;
  ChannelMessageHandler _channelMessage;
  NotificationHandler _notification;
};
