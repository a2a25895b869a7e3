#include "net/GameServer.h"

#include <boost/asio/post.hpp>

#include <sched.h>
#include <unistd.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <iostream>

#include "Protocol.h"
#include "ServerCore.h"
#include "cluster/ClusterNode.h"
#include "core/AsioScheduler.h"
#include "core/Crypto.h"
#include "net/HttpSession.h"
#include "net/StrandPool.h"
#include "storage/Database.h"
#include "web/DeviceAuth.h"
#include "web/WebServices.h"

namespace Server {

namespace net = boost::asio;
using tcp = net::ip::tcp;
namespace http = boost::beast::http;

unsigned GameServer::UsableCores() {
  // hardware_concurrency() counts the machine's cores, not the ones this process may run on
  // (taskset, a container's cpuset): a server pinned to 2 of 15 cores would start 15 threads.
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) return std::max(1, CPU_COUNT(&set));
  return std::max(1u, std::thread::hardware_concurrency());
}

namespace {
std::string ClusterNodeName() {
  char host[256] = {};
  if (gethostname(host, sizeof host - 1) != 0) host[0] = '\0';
  return std::string(host[0] ? host : "node") + "-" + std::to_string(getpid()) + "-" +
         Crypto::RandomUuid().substr(0, 8);
}
}  // namespace

GameServer::GameServer(ServerConfig config) : _config(std::move(config)) {
  const unsigned count = _config.threads > 0 ? static_cast<unsigned>(_config.threads) : UsableCores();
  for (unsigned i = 0; i < count; ++i) _netContexts.push_back(std::make_unique<net::io_context>(1));
  for (auto& context : _netContexts) _netClocks.push_back(std::make_unique<AsioScheduler>(context->get_executor()));
  _limits = ConnectionLimits::Create(_config.maxConnectionsPerAddress, _config.maxUnauthenticatedConnections);
  // Sockets are dealt out to the network threads in turn. One accept is outstanding at a time,
  // so an accepted socket belongs to the thread picked last.
  _listener.emplace(
      *_netContexts.front(), *_netClocks.front(), _limits,
      [this]() -> net::io_context& {
        _pickedContext = _nextContext++ % _netContexts.size();
        return *_netContexts[_pickedContext];
      },
      [this](tcp::socket socket, ConnectionLimits::Ticket ticket) {
        std::make_shared<HttpSession>(std::move(socket), _handlers, *_netClocks[_pickedContext], std::move(ticket))
            ->Run();
      });
}

GameServer::~GameServer() {
  Stop();
  // The cluster link goes before the core does.
  if (_core) _core->hub.SetCluster(nullptr);
}

int GameServer::Start() {
  _config.Validate();
  if (_config.dataDir.empty()) throw std::runtime_error("a data folder is needed (--data-dir)");
  std::filesystem::create_directories(_config.dataDir);

  tcp::endpoint endpoint(net::ip::make_address(_config.listenHost), static_cast<unsigned short>(_config.listenPort));
  _port = _listener->Listen(endpoint);

  _scheduler = std::make_unique<AsioScheduler>(_gameContext.get_executor());
  const std::string database =
      _config.database.empty() ? (std::filesystem::path(_config.dataDir) / "zarvento.db").string() : _config.database;
  // As many match strands as network threads: one per core the process may use.
  _strands = std::make_unique<StrandPool>(_netContexts.size(), _gameContext);
  _core = std::make_unique<ServerCore>(_config, *_scheduler, database, _config.BaseUrl(_port), &Crypto::RandomU64,
                                       _strands.get(), _strands->Lanes());
  if (!_config.cluster.empty()) {
    // A node of a cluster resumes no matches of its own at start: the matches of a node that
    // stopped are taken over by a live node when its liveness key goes (ClusterNode).
    RedisAddress bus = *RedisAddress::Parse(_config.cluster);
    // The password comes from the environment, never from the command line (a process list shows it).
    if (const char* password = std::getenv("ZARVENTO_REDIS_PASSWORD")) bus.password = password;
    _cluster = std::make_unique<ClusterNode>(*_core, *_scheduler, bus,
                                             _config.nodeName.empty() ? ClusterNodeName() : _config.nodeName,
                                             [this](std::function<void()> work) { net::post(_gameContext, std::move(work)); });
    _core->hub.SetCluster(_cluster.get());
    // Before the game thread runs: nothing else touches the game state yet.
    _cluster->Start();
  }
  const auto resumed = _cluster ? MatchManager::Resumed{} : _core->matches.ResumeSaved();
  if (resumed.resumed) std::cerr << "resumed " << resumed.resumed << " running matches" << std::endl;
  if (resumed.refunded)
    std::cerr << "refunded the stakes of " << resumed.refunded << " unfinished matches" << std::endl;
  _auth = std::make_unique<DeviceAuth>(*_core);
  _web = std::make_unique<WebServices>(*_core);

  auto handlers = std::make_shared<HttpSession::Handlers>();
  handlers->web = [this](const HttpRequest& request, const std::string& peerAddress) {
    if (TargetPath(TargetOf(request)) == Protocol::kAuthDevicePath) return _auth->Handle(request, peerAddress);
    if (TargetPath(TargetOf(request)) == Protocol::kHealthPath) {
      const bool healthy = !_cluster || _cluster->Healthy();
      return TextResponse(request, healthy ? http::status::ok : http::status::service_unavailable,
                          healthy ? "ok\n" : "no message bus\n", "text/plain");
    }
    return _web->Handle(request);
  };
  handlers->socketUser = [this](const std::string& token) { return _core->tokens.Verify(token, std::time(nullptr)); };
  handlers->admit = [this](const HttpRequest& header) { return _web->Admit(header); };
  handlers->socketIdleTimeout = _config.socketIdleTimeout;
  if (_config.requestRate > 0)
    handlers->budgets = std::make_shared<RequestBudgets>(
        *_netClocks.front(), RequestBudget::Rate{_config.requestRate, _config.requestBurst},
        RequestBudget::Rate{2 * _config.requestRate, 2 * _config.requestBurst});
  handlers->socketHooks.connected = [this](std::shared_ptr<WebSocketSession> session) {
    net::post(_gameContext, [this, session] {
      if (_cluster) _cluster->Connected(session);
      else _core->router.Connected(session);
    });
  };
  handlers->socketHooks.message = [this](std::shared_ptr<WebSocketSession> session, std::string text) {
    // A throw goes from the socket's thread straight to its match's strand; the rest, and a throw
    // for a match not on a strand, through the lobby.
    if (auto thrown = MessageRouter::ThrowOf(text))
      if (_core->matches.ThrowOnStrand(session->UserId(), thrown->matchId, std::move(thrown->data),
                                       [session] { session->Handled(); }))
        return;
    net::post(_gameContext, [this, session, text = std::move(text)] {
      if (_cluster) _cluster->Message(session, text);
      else _core->router.Handle(*session, text);
      session->Handled();
    });
  };
  handlers->socketHooks.closed = [this](std::shared_ptr<WebSocketSession> session) {
    net::post(_gameContext, [this, session] {
      if (_cluster) _cluster->Disconnected(*session);
      else _core->router.Disconnected(*session);
    });
  };
  _handlers = handlers;

  _running = true;
  _work.push_back(net::make_work_guard(_gameContext));
  for (auto& context : _netContexts) _work.push_back(net::make_work_guard(*context));
  _listener->Start();
  _strands->Start([this](std::size_t lane) {
    Database::UseLane(lane);
    // A strand's lane saves its matches' states after every throw and moves no chips (the money
    // lanes do): its commits need not wait for the disk, and the next throw does not wait either.
    if (!_strands->IsStrandLane(lane)) return;
    try {
      _core->db.SkipFlushOnThisLane();
    } catch (const std::exception& e) {
      std::cerr << "lane " << lane << " keeps waiting for the disk: " << e.what() << std::endl;
    }
  });
  _threads.emplace_back([this] { StrandPool::Run(_gameContext); });
  for (auto& context : _netContexts) _threads.emplace_back([&context] { StrandPool::Run(*context); });
  return _port;
}

void GameServer::RunOnGameStrand(const std::function<void(ServerCore&)>& work) {
  std::promise<void> done;
  net::post(_gameContext, [&] {
    work(*_core);
    done.set_value();
  });
  done.get_future().wait();
}

void GameServer::Stop() {
  if (!_running) return;
  _running = false;
  auto closed = std::make_shared<std::promise<void>>();
  auto closeSockets = [this] { _core->hub.CloseAll(); };
  auto closeGame = [this] {
    _core->matches.Shutdown();
    // After the matches stopped: a live node resumes them from their last saved state.
    if (_cluster) _cluster->Stop();
    _scheduler->CancelAll();
  };
  net::post(_listener->Executor(), [this] { _listener->Close(); });
  net::post(_gameContext, [closeSockets, closed] {
    closeSockets();
    closed->set_value();
  });
  // Give the close handshakes a moment, then stop whatever is left.
  bool closedInTime = closed->get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  // The strands stop before the lobby drops the matches they play (the money lanes finish the
  // stakes and settlements they hold first).
  _strands->Stop();
  if (closedInTime) {
    auto dropped = std::make_shared<std::promise<void>>();
    net::post(_gameContext, [closeGame, dropped] {
      closeGame();
      dropped->set_value();
    });
    closedInTime = dropped->get_future().wait_for(std::chrono::seconds(5)) == std::future_status::ready;
  }
  _work.clear();
  _gameContext.stop();
  for (auto& context : _netContexts) context->stop();
  for (auto& thread : _threads) thread.join();
  _threads.clear();
  // With every thread gone nothing else touches the game state.
  if (!closedInTime) {
    closeSockets();
    closeGame();
  }
}

}  // namespace Server
