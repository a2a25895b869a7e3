#pragma once
// The process's server: one port for HTTP and WebSocket (Boost.Beast on Asio, a network thread
// per core the process may run on, each with its own io_context so a message wakes one thread, not all), the lobby
// (matchmaking, the social side) on a thread of its own, the matches on a pool of strands, one
// per core (StrandPool), a clean stop. Tests run it in-process on port 0.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/strand.hpp>

#include <boost/asio/executor_work_guard.hpp>

#include <functional>
#include <optional>
#include <future>
#include <memory>
#include <thread>
#include <vector>

#include "ServerConfig.h"
#include "net/ConnectionLimits.h"
#include "net/HttpSession.h"
#include "net/Listener.h"

namespace Server {

class AsioScheduler;
class ClusterNode;
class StrandPool;
class ServerCore;
class DeviceAuth;
class WebServices;

class GameServer {
 public:
  explicit GameServer(ServerConfig config);
  ~GameServer();
  GameServer(const GameServer&) = delete;
  GameServer& operator=(const GameServer&) = delete;

  // Binds the port, opens the database in the data folder and starts serving. Returns the
  // bound port. Throws std::exception with a readable message on failure.
  int Start();
  // Stops accepting, closes every socket and joins the threads. Safe to call twice.
  void Stop();
  int Port() const { return _port; }
  // Runs `work` on the lobby and waits for it (tests read the server's state this way).
  void RunOnGameStrand(const std::function<void(ServerCore&)>& work);
  // The cores the calling thread may run on (its affinity mask): the default network thread count.
  static unsigned UsableCores();

 private:
  ServerConfig _config;
  using WorkGuard = boost::asio::executor_work_guard<boost::asio::io_context::executor_type>;
  boost::asio::io_context _gameContext;
  std::shared_ptr<ConnectionLimits> _limits;
  std::vector<std::unique_ptr<boost::asio::io_context>> _netContexts;
  // The timers of each network thread (socket idle times, the acceptor's back-off).
  std::vector<std::unique_ptr<AsioScheduler>> _netClocks;
  // Keep the threads running until Stop, whatever the sockets do.
  std::vector<WorkGuard> _work;
  std::optional<Listener> _listener;
  std::size_t _nextContext = 0;
  std::size_t _pickedContext = 0;
  std::unique_ptr<AsioScheduler> _scheduler;
  // The match strands: after the game context, before the core that uses them.
  std::unique_ptr<StrandPool> _strands;
  std::unique_ptr<ServerCore> _core;
  std::unique_ptr<ClusterNode> _cluster;  // in cluster mode only
  std::unique_ptr<DeviceAuth> _auth;
  std::unique_ptr<WebServices> _web;
  std::shared_ptr<const HttpSession::Handlers> _handlers;
  std::vector<std::thread> _threads;
  int _port = 0;
  bool _running = false;
};

}  // namespace Server
