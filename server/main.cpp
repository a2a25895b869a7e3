// zarvento-server: the game server and web services the Zarvento client plays against.
#include <CLI/CLI.hpp>

#include <pthread.h>
#include <sys/resource.h>

#include <csignal>
#include <ctime>
#include <iostream>

#include "ServerConfig.h"
#include "ServerCore.h"
#include "net/GameServer.h"

const char* ServerVersion();

namespace {
// SIGINT and SIGTERM, blocked in every thread and taken by the main loop with sigtimedwait: a
// handler would run on whichever thread the kernel picks and set a flag the main thread reads
// without any ordering between them (and under ThreadSanitizer, which defers handlers, a stop
// could be missed for good).
sigset_t StopSignals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  return set;
}

// Waits up to `milliseconds` for a stop signal; true when one came.
bool StopSignalWithin(const sigset_t& set, long milliseconds) {
  // timespec wants whole seconds and the rest in nanoseconds: 1250 ms becomes 1 s and 250000000
  // ns, 50 ms becomes 0 s and 50000000 ns.
  timespec wait{milliseconds / 1000, (milliseconds % 1000) * 1000000};
  // Returns -1 on a timeout or an interruption, which matches neither signal, so the caller simply
  // goes round its loop again.
  const int signal = sigtimedwait(&set, nullptr, &wait);
  return signal == SIGINT || signal == SIGTERM;
}
}  // namespace

// Settings are layered: built-in defaults, then the config file, then the command line, and the
// result is validated as a whole before anything starts. The exit code is 2 for a bad
// configuration, 1 when the server cannot start and 0 after an orderly stop.
int main(int argc, char** argv) {
  CLI::App app{"zarvento-server: the Pişti game server (HTTP and WebSocket on one port)"};
  std::string listen = "127.0.0.1:7350";
  std::string dataDir;
  std::string configFile;
  // Optional, so that an option left out can be told from one given: only a given one may override
  // the config file. A plain value with a default would silently replace what the file says.
  std::optional<std::string> database;
  std::optional<std::string> serverKey;
  std::optional<std::string> cluster, nodeName;
  std::optional<double> botWait, botDelay, turnTime, forfeitTime, startGrace, roundGrace;
  std::optional<int> threads;
  std::optional<double> idleExit;
  std::vector<std::string> testFailRpcs;
  std::vector<std::string> admins;
  std::vector<std::string> testDropAnswers;
  bool testVoidPurchases = false;
  std::optional<int> accountsPerAddress, connectionsPerAddress, unauthenticated;
  std::optional<double> requestRate;
  app.add_option("--listen", listen, "HOST:PORT to serve on; port 0 picks a free port")->capture_default_str();
  app.add_option("--data-dir", dataDir, "folder of the SQLite database")->required();
  app.add_option("--database", database,
                 "postgresql://USER@HOST:PORT/NAME (password from PGPASSWORD or ~/.pgpass), or a SQLite file "
                 "(default: zarvento.db in the data folder)");
  app.add_option("--cluster", cluster,
                 "redis://HOST:PORT: run as one node of a cluster sharing this Redis and the --database "
                 "PostgreSQL (default: a server on its own)");
  app.add_option("--node-name", nodeName, "this node's name in the cluster (default: host name, pid and a random part)");
  app.add_option("--config", configFile, "JSON config file (rooms, chips, remote settings, timings)");
  app.add_option("--server-key", serverKey, "key the clients authenticate with (default \"defaultkey\")");
  app.add_option("--bot-wait", botWait, "seconds a search waits for a human before a bot match (default 6)");
  app.add_option("--bot-delay", botDelay, "seconds a bot waits before each throw (default 1)");
  app.add_option("--turn-time", turnTime, "seconds before a card is thrown for an idle player (default 12)");
  app.add_option("--forfeit-time", forfeitTime, "seconds a player may stay away from a running match (default 60)");
  app.add_option("--start-grace", startGrace, "extra seconds for the first throw of a searched match (default 5)");
  app.add_option("--round-grace", roundGrace, "extra seconds for the first throw of a new round (default 3)");
  bool botOpens = false;
  app.add_flag("--bot-opens", botOpens, "tests only: the bot throws first in every bot match");
  app.add_option("--threads", threads, "network threads (default: one per core the process may run on)");
  app.add_option("--idle-exit", idleExit,
                 "stop after this many seconds with no socket connected; 0 never (default: 60 on an "
                 "ephemeral port, --listen HOST:0, whose address only its starter knows; else 0)");
  app.add_option("--test-fail-rpc", testFailRpcs,
                 "test aid, repeatable: answer every call of this RPC id with an error");
  app.add_option("--admin", admins, "repeatable: a user id that may send administrators' messages (added to admin_user_ids)");
  app.add_option("--test-drop-answer", testDropAnswers,
                 "test aid, repeatable: serve the first call of this RPC id, then close the socket unanswered");
  app.add_flag("--test-void-purchases", testVoidPurchases, "test aid: the store stand-in voids every purchase");
  app.add_option("--accounts-per-address", accountsPerAddress,
                 "new accounts one peer address may create in an hour; 0 no limit (default 20)");
  app.add_option("--request-rate", requestRate,
                 "requests per second one socket may send, beyond a burst of four seconds' worth; 0 no limit "
                 "(default 30)");
  app.add_option("--max-connections-per-address", connectionsPerAddress,
                 "open connections one peer address may hold; 0 no limit (default 64)");
  app.add_option("--max-unauthenticated", unauthenticated,
                 "open connections, all addresses together, that are not yet a signed-in socket; 0 no limit "
                 "(default 512)");
  app.set_version_flag("--version", ServerVersion());
  // Returns from main by itself on a parse error, and also after printing the help or the version.
  CLI11_PARSE(app, argc, argv);

  Server::ServerConfig config;
  try {
    // Without a file an empty object goes through the same reader, so the defaults come from one
    // place in both cases.
    config = configFile.empty() ? Server::ServerConfig::FromJson(nlohmann::json::object())
                                : Server::ServerConfig::Load(configFile);
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return 2;
  }
  // Split at the last colon, so a host that contains colons keeps them: "[::1]:7350" gives the
  // host "[::1]" and the port 7350.
  const auto colon = listen.rfind(':');
  if (colon == std::string::npos) {
    std::cerr << "--listen needs HOST:PORT" << std::endl;
    return 2;
  }
  config.listenHost = listen.substr(0, colon);
  try {
    // Throws both for text that does not start with a number, an empty port included, and for a
    // number too large for an int.
    config.listenPort = std::stoi(listen.substr(colon + 1));
  } catch (const std::exception&) {
    std::cerr << "--listen needs a numeric port" << std::endl;
    return 2;
  }
  config.dataDir = dataDir;
  if (database) config.database = *database;
  if (serverKey) config.serverKey = *serverKey;
  if (cluster) config.cluster = *cluster;
  if (nodeName) config.nodeName = *nodeName;
  if (botWait) config.botWait = *botWait;
  if (botDelay) config.botDelay = *botDelay;
  if (turnTime) config.turnTime = *turnTime;
  if (forfeitTime) config.forfeitTime = *forfeitTime;
  if (startGrace) config.startGrace = *startGrace;
  if (roundGrace) config.roundGrace = *roundGrace;
  if (threads) config.threads = *threads;
  // Assigned even when empty, unlike the optional settings: the command line alone decides this
  // list, as it does testDropAnswers below.
  config.testFailRpcs = testFailRpcs;
  // Added to the file's administrators, not put in their place.
  config.adminUserIds.insert(config.adminUserIds.end(), admins.begin(), admins.end());
  config.testDropAnswers = testDropAnswers;
  // A flag can only switch this on; leaving it out does not undo a true in the config file. The
  // same holds for botOpens.
  config.testVoidPurchases = config.testVoidPurchases || testVoidPurchases;
  config.botOpens = config.botOpens || botOpens;
  if (accountsPerAddress) config.accountsPerAddressPerHour = *accountsPerAddress;
  if (connectionsPerAddress) config.maxConnectionsPerAddress = *connectionsPerAddress;
  // The burst follows the rate, four seconds' worth: a rate of 30 allows 120 at once. Without the
  // option, both values stay as the config has them.
  if (requestRate) {
    config.requestRate = *requestRate;
    config.requestBurst = 4 * *requestRate;
  }
  if (unauthenticated) config.maxUnauthenticatedConnections = *unauthenticated;
  try {
    // Runs after the last override, so that it judges the values the server will really use,
    // whichever source they came from.
    config.Validate();
  } catch (const std::exception& e) {
    std::cerr << e.what() << std::endl;
    return 2;
  }

  // Every socket is a descriptor: allow as many as the system lets this process have.
  rlimit limit{};
  if (getrlimit(RLIMIT_NOFILE, &limit) == 0) {
    // A process may raise its soft limit up to the hard one without privileges. If either call
    // fails, the server goes on with the limit it has.
    limit.rlim_cur = limit.rlim_max;
    setrlimit(RLIMIT_NOFILE, &limit);
  }
  // Before any thread starts, so that every thread inherits the mask.
  const sigset_t stopSignals = StopSignals();
  // sigtimedwait can take only signals that are blocked. Unblocked, SIGINT or SIGTERM would end
  // the process at once, without the Stop at the end of main.
  pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
  // Writing to a connection the peer has closed raises SIGPIPE, which by default kills the
  // process; ignored, the write fails with an error instead.
  std::signal(SIGPIPE, SIG_IGN);

  Server::GameServer server(config);
  try {
    const int port = server.Start();
    // Prints the port Start returned, not the configured one: with port 0 this line is how the
    // starter learns where to connect. The flush makes it visible at once through a pipe.
    std::cout << "listening on " << config.listenHost << ":" << port << std::endl;
  } catch (const std::exception& e) {
    std::cerr << "cannot start: " << e.what() << std::endl;
    return 1;
  }
  // A server on an ephemeral port is a throwaway instance: once nobody has been connected for a
  // while, nobody can find it again, so it goes rather than linger.
  const double idleLimit = idleExit ? *idleExit : (config.listenPort == 0 ? 60.0 : 0.0);
  // Counting starts now, so a server that nobody ever connects to stops as well.
  auto lastBusy = std::chrono::steady_clock::now();
  auto nextIdleCheck = lastBusy;
  // Each round waits up to 50 ms, which bounds the delay before a stop signal is noticed. The
  // socket count is taken only about once a second, to spare the game strand.
  while (!StopSignalWithin(stopSignals, 50)) {
    if (idleLimit <= 0) continue;
    const auto now = std::chrono::steady_clock::now();
    if (now < nextIdleCheck) continue;
    nextIdleCheck = now + std::chrono::seconds(1);
    std::size_t sockets = 0;
    // The hub is read on the game strand, not from this thread. The lambda writes to a local by
    // reference that the next statement reads, so this call must not return before the lambda has
    // run.
    server.RunOnGameStrand([&sockets](Server::ServerCore& core) { sockets = core.hub.SocketCount(); });
    // With a limit of 60 and sockets last seen at second 10, the first check at or after second 70
    // stops the server. A connection that comes and goes between two checks is not noticed.
    if (sockets > 0) lastBusy = now;
    else if (std::chrono::duration<double>(now - lastBusy).count() >= idleLimit) {
      std::cout << "idle for " << idleLimit << " s with no socket connected: stopping" << std::endl;
      break;
    }
  }
  // Both ways out of the loop, a signal and the idle limit, come through here.
  server.Stop();
  std::cout << "stopped" << std::endl;
  return 0;
}
