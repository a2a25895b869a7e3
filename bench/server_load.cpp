// Load generator for zarvento-server. It signs in N devices, holds N sockets (pinging each, so an
// idle one stays open), and keeps M matches running until T matches ended or S seconds passed:
// a share of them bot matches (a search left alone until the bot comes) and the rest matches
// between two of its own players (one opens a table, its partner joins it). Each player waits
// a think time before every throw. It reports the sockets still held at the end, the matches
// that ended by kind (each match counted once), and the latency from each throw of one of its
// players to the opcode 3 that answers it.
//
//   bench-server_load --help
//
// Without --port it starts zarvento-server (beside this program) on a free loopback port,
// optionally pinned to --server-cpus; the generator pins itself to --cpus.
#include <CLI/CLI.hpp>
#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/core/detail/base64.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using json = nlohmann::json;
using Clock = std::chrono::steady_clock;

namespace {

struct Options {
  int sockets = 1000;
  int concurrent = 200;
  int matches = 1000000;
  double seconds = 60;
  double think = 1.0;
  std::optional<double> botDelay;
  double botShare = 0.5;
  std::optional<double> botWait;  // default: the think time, at least 0.05 s
  int threads = 2;
  double pingEvery = 20;
  int port = 0;
  std::string cpus;
  std::string serverCpus;
  std::optional<int> serverThreads;
  std::string database;
  int target = 21;
  double flood = 0;        // seconds one extra signed-in socket floods the server with requests
  double floodAfter = 10;  // seconds of play before the flood starts
  int botRooms = 0;  // rooms of their own for the bot searches (set from --concurrent and --bot-share)
};

// One generator thread's counts; merged after the run, so nothing here is shared.
struct Stats {
  std::vector<double> latenciesMs;
  std::vector<double> floodLatenciesMs;  // the throws answered while the flood ran
  int botMatches = 0;
  int playerMatches = 0;
  int socketsOpen = 0;
  int socketsClosed = 0;
  int errors = 0;
  std::map<std::string, int> errorsByKind;  // "cid: message" of each error answer
  int wrongThrows = 0;
};

std::atomic<int> gMatchesEnded{0};
std::atomic<bool> gStopping{false};
std::atomic<bool> gFlooding{false};

// Parses "0,1" or "2-5,8" into a CPU set; false on anything else.
bool ParseCpus(const std::string& text, cpu_set_t& set) {
  CPU_ZERO(&set);
  std::stringstream in(text);
  std::string part;
  bool any = false;
  while (std::getline(in, part, ',')) {
    const auto dash = part.find('-');
    try {
      const int first = std::stoi(part.substr(0, dash));
      const int last = dash == std::string::npos ? first : std::stoi(part.substr(dash + 1));
      if (first < 0 || last < first || last >= CPU_SETSIZE) return false;
      for (int c = first; c <= last; ++c) CPU_SET(c, &set);
      any = true;
    } catch (const std::exception&) {
      return false;
    }
  }
  return any;
}

class Player : public std::enable_shared_from_this<Player> {
 public:
  enum class Role { Idle, BotSearcher, TableHost, TableGuest };

  Player(net::io_context& ioc, Stats& stats, const Options& options, std::string token, std::string userId, int room)
      : _room(room),
        _strand(net::make_strand(ioc)),
        _ws(_strand),
        _thinkTimer(_strand),
        _pingTimer(_strand),
        _stats(stats),
        _options(options),
        _token(std::move(token)),
        _userId(std::move(userId)) {}

  void Open(std::function<void(bool)> done) {
    _opened = std::move(done);
    auto self = shared_from_this();
    beast::get_lowest_layer(_ws).async_connect(
        tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(_options.port)),
        [self](beast::error_code ec) {
          if (ec) return self->_opened(false);
          beast::error_code ignored;
          beast::get_lowest_layer(self->_ws).socket().set_option(tcp::no_delay(true), ignored);
          self->_ws.async_handshake("127.0.0.1", "/v1/socket?token=" + self->_token, [self](beast::error_code ec2) {
            if (!ec2) {
              ++self->_stats.socketsOpen;
              self->_open = true;
              self->Read();
              self->SchedulePing();
            }
            self->_opened(!ec2);
          });
        });
  }

  // Starts playing in the given role; a host plays with `partner` as its guest.
  void Play(Role role, std::shared_ptr<Player> partner = nullptr) {
    auto self = shared_from_this();
    net::post(_strand, [self, role, partner] {
      self->_role = role;
      self->_partner = partner;
      self->NextMatch();
    });
  }

 private:
  void NextMatch() {
    if (gStopping) return;
    if (_role == Role::BotSearcher) {
      // Each bot searcher has a room of its own, so its search meets its bot, never another
      // searcher; it searches at a random moment of the next second, as people do.
      auto self = shared_from_this();
      _thinkTimer.expires_after(std::chrono::microseconds(std::uniform_int_distribution<long long>(0, 1000000)(_random)));
      _thinkTimer.async_wait([self](beast::error_code ec) {
        if (ec || gStopping) return;
        self->Send({{"cid", "s"},
                    {"rpc",
                     {{"id", "findcommon"},
                      {"payload",
                       json{{"id", std::to_string(self->_room)}, {"point", std::to_string(self->_options.target)}}
                           .dump()}}}});
      });
    } else if (_role == Role::TableHost) {
      Send({{"cid", "t"},
            {"rpc",
             {{"id", "create_match"},
              {"payload", json{{"id", "0"}, {"bet", "100"}, {"point", std::to_string(_options.target)}}.dump()}}}});
    }
  }
  // The host's table is open: its guest sits down.
  void JoinTable(const std::string& matchId) {
    auto self = shared_from_this();
    net::post(_strand, [self, matchId] { self->Send({{"cid", "g"}, {"match_join", {{"match_id", matchId}}}}); });
  }

  void Send(const json& envelope) { Queue(envelope.dump()); }
  void Queue(std::string text) {
    if (!_open) return;
    _out.push_back(std::move(text));
    if (_out.size() == 1) Write();
  }
  void Write() {
    auto self = shared_from_this();
    if (_out.front().empty()) {
      // An empty entry stands for a ping, so a ping never overlaps a write.
      _ws.async_ping({}, [self](beast::error_code ec) { self->Written(ec); });
      return;
    }
    _ws.async_write(net::buffer(_out.front()), [self](beast::error_code ec, std::size_t) { self->Written(ec); });
  }
  void Written(beast::error_code ec) {
    if (ec) return Lost();
    _out.erase(_out.begin());
    if (!_out.empty()) Write();
  }
  void SchedulePing() {
    auto self = shared_from_this();
    _pingTimer.expires_after(std::chrono::milliseconds(static_cast<long long>(_options.pingEvery * 1000)));
    _pingTimer.async_wait([self](beast::error_code ec) {
      if (ec || !self->_open) return;
      // A WebSocket ping, as the client sends, and the "ping" envelope: the server's idle timer
      // (Boost 1.74, keep_alive_pings off) restarts only when a whole message arrives, so a
      // control frame alone does not keep the socket open.
      self->Queue(std::string());
      self->Send({{"cid", "p"}, {"ping", json::object()}});
      self->SchedulePing();
    });
  }
  void Lost() {
    if (!_open) return;
    _open = false;
    ++_stats.socketsClosed;
    _thinkTimer.cancel();
    _pingTimer.cancel();
  }
  void Read() {
    auto self = shared_from_this();
    _ws.async_read(_buffer, [self](beast::error_code ec, std::size_t) {
      if (ec) return self->Lost();
      auto frame = json::parse(beast::buffers_to_string(self->_buffer.data()), nullptr, false);
      self->_buffer.consume(self->_buffer.size());
      self->Handle(frame);
      self->Read();
    });
  }

  void ThinkThenThrow() {
    if (_thinking || _sentAt || _hand.empty()) return;
    _thinking = true;
    auto self = shared_from_this();
    _thinkTimer.expires_after(std::chrono::microseconds(static_cast<long long>(_options.think * 1e6)));
    _thinkTimer.async_wait([self](beast::error_code ec) {
      self->_thinking = false;
      if (ec || !self->_myTurn || self->_hand.empty() || gStopping) return;
      self->_sentAt = Clock::now();
      self->_myTurn = false;
      self->Send({{"match_data_send",
                   {{"match_id", self->_match},
                    {"op_code", 3},
                    {"data", json{{"thrown_card", self->_hand.front()}}.dump()}}}});
    });
  }

  void Handle(const json& frame) {
    if (frame.is_discarded() || !frame.is_object()) return;
    const std::string cid = frame.value("cid", "");
    if (frame.contains("error")) {
      ++_stats.errors;
      const json& error = frame["error"];
      ++_stats.errorsByKind[(cid.empty() ? std::string("-") : cid) + ": " +
                            (error.is_object() ? error.value("message", std::string("?")) : std::string("?"))];
      // A search that lapsed before its join starts over; so does a table its guest missed.
      if (cid == "j" || cid == "b" || cid == "s") NextMatch();
      return;
    }
    if (cid == "s" && frame.contains("rpc")) {
      Send({{"cid", "j"}, {"match_join", {{"match_id", frame["rpc"]["payload"]}}}});
      return;
    }
    if (cid == "t" && frame.contains("rpc")) {
      const std::string matchId = frame["rpc"]["payload"];
      Send({{"cid", "h"}, {"match_join", {{"match_id", matchId}}}});
      if (auto partner = _partner.lock()) partner->JoinTable(matchId);
      return;
    }
    if (!frame.contains("match_data")) return;
    const json& m = frame["match_data"];
    const int op = m.value("op_code", 0);
    const json data = json::parse(m.value("data", std::string("{}")), nullptr, false);
    if (data.is_discarded()) return;
    switch (op) {
      case 8:
        Send({{"cid", "b"}, {"match_join", {{"match_id", data["bot_match"]}}}});
        return;
      case 2:
        _match = data["match_id"];
        _opponent = data.value("opponent_id", "");
        _hand = data["player_hand"].get<std::vector<int>>();
        _myTurn = data["is_your_turn"];
        break;
      case 3:
        if (data["thrown_user"] == _userId) {
          if (_sentAt) {
            (gFlooding ? _stats.floodLatenciesMs : _stats.latenciesMs)
                .push_back(std::chrono::duration<double, std::milli>(Clock::now() - *_sentAt).count());
            _sentAt.reset();
          }
          _hand.erase(std::remove(_hand.begin(), _hand.end(), data["thrown_card"].get<int>()), _hand.end());
        } else {
          _myTurn = true;
        }
        break;
      case 6: _hand = data["player_hand"].get<std::vector<int>>(); break;
      case 11:
        _hand = data["player_hand"].get<std::vector<int>>();
        _myTurn = data["is_your_turn"];
        break;
      case 7:
        ++_stats.wrongThrows;
        _hand = data["correct_hand"].get<std::vector<int>>();
        _myTurn = data["is_your_turn"];
        _sentAt.reset();
        break;
      case 9:
        // Both players of a match get opcode 9: a bot match is counted by its one player, a
        // match between two of ours by the player whose id sorts first.
        if (_opponent == _userId + "b") {
          ++_stats.botMatches;
          ++gMatchesEnded;
        } else if (_userId < _opponent) {
          ++_stats.playerMatches;
          ++gMatchesEnded;
        }
        _hand.clear();
        _myTurn = false;
        _sentAt.reset();
        _opponent.clear();
        NextMatch();
        return;
      default: return;
    }
    if (_myTurn) ThinkThenThrow();
  }

  int _room;
  net::strand<net::io_context::executor_type> _strand;
  websocket::stream<beast::tcp_stream> _ws;
  net::steady_timer _thinkTimer;
  net::steady_timer _pingTimer;
  beast::flat_buffer _buffer;
  Stats& _stats;
  const Options& _options;
  std::string _token;
  std::string _userId;
  std::function<void(bool)> _opened;
  std::vector<std::string> _out;
  bool _open = false;
  Role _role = Role::Idle;
  // Weak: each player is freed with its own generator thread's io_context, never from another's.
  std::weak_ptr<Player> _partner;
  std::string _match;
  std::string _opponent;
  std::vector<int> _hand;
  bool _myTurn = false;
  bool _thinking = false;
  std::optional<Clock::time_point> _sentAt;
  std::minstd_rand _random{static_cast<unsigned>(std::hash<std::string>{}(_userId))};
};

pid_t StartServer(const std::string& binary, const std::string& dataDir, const Options& options, int& port) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  const std::string botDelay = std::to_string(options.botDelay.value_or(options.think));
  // Every bot searcher gets a room of its own (room 0 is the tables' room): searches in one
  // room would pair with each other instead of waiting for their bots.
  std::filesystem::create_directories(dataDir);
  json rooms = json::array();
  for (int i = 0; i <= options.botRooms; ++i) rooms.push_back({{"name", "Oda" + std::to_string(i)}, {"min", 100}, {"max", 1000}});
  const std::string configFile = dataDir + "/bench-config.json";
  std::ofstream(configFile) << json{{"rooms", rooms}}.dump();
  std::vector<std::string> args = {binary, "--config", configFile,        "--listen",      "127.0.0.1:0", "--data-dir",   dataDir,
                                   "--bot-wait",  std::to_string(*options.botWait),           "--bot-delay", botDelay,       "--start-grace",
                                   "0",           "--round-grace", "0",           "--turn-time",  "30"};
  if (options.serverThreads) args.insert(args.end(), {"--threads", std::to_string(*options.serverThreads)});
  if (!options.database.empty()) args.insert(args.end(), {"--database", options.database});
  // Every load socket comes from loopback: lift the per-address limits.
  args.insert(args.end(), {"--accounts-per-address", "0", "--max-connections-per-address", "0", "--max-unauthenticated", "0"});
  // Players at full speed throw faster than a person taps: the request budget would close them.
  if (options.think < 0.1) args.insert(args.end(), {"--request-rate", "0"});
  cpu_set_t serverSet;
  const bool pin = !options.serverCpus.empty() && ParseCpus(options.serverCpus, serverSet);
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    if (pin && sched_setaffinity(0, sizeof serverSet, &serverSet) != 0) _exit(126);
    std::vector<char*> argv;
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    execv(binary.c_str(), argv.data());
    _exit(127);
  }
  close(pipeFds[1]);
  FILE* out = fdopen(pipeFds[0], "r");
  char line[256] = {};
  if (!out || !fgets(line, sizeof line, out)) return -1;
  const std::string text(line);
  port = std::stoi(text.substr(text.rfind(':') + 1));
  return pid;
}

// Signs in `count` new devices over one kept-alive connection. A connection the server drops is
// opened again and the device asked for again (signing in twice gives the same account); a server
// that cannot be reached three times in a row ends the run with what went wrong.
std::vector<std::pair<std::string, std::string>> Authenticate(int port, int count) {
  net::io_context ioc;
  std::optional<beast::tcp_stream> stream;
  const std::string credentials = "defaultkey:";
  std::string encoded(beast::detail::base64::encoded_size(credentials.size()), '\0');
  encoded.resize(beast::detail::base64::encode(encoded.data(), credentials.data(), credentials.size()));
  std::vector<std::pair<std::string, std::string>> tokens;
  const std::string run = std::to_string(::getpid()) + "-" + std::to_string(Clock::now().time_since_epoch().count());
  int failuresInARow = 0;
  for (int i = 0; i < count;) {
    try {
      if (!stream) {
        stream.emplace(ioc);
        stream->connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
      }
      http::request<http::string_body> request{http::verb::post, "/v1/auth/device", 11};
      request.set(http::field::host, "127.0.0.1");
      request.set(http::field::authorization, "Basic " + encoded);
      request.body() = json{{"id", "load-" + run + "-" + std::to_string(i)}, {"create", true}}.dump();
      request.prepare_payload();
      http::write(*stream, request);
      beast::flat_buffer buffer;
      http::response<http::string_body> response;
      http::read(*stream, buffer, response);
      if (response.result() != http::status::ok)
        throw std::runtime_error("HTTP " + std::to_string(response.result_int()) + ": " + response.body());
      auto answer = json::parse(response.body());
      tokens.emplace_back(answer.at("token").get<std::string>(), answer.at("user_id").get<std::string>());
      if (!response.keep_alive()) stream.reset();
      failuresInARow = 0;
      ++i;
    } catch (const std::exception& e) {
      std::cerr << "sign-in of device " << i << " failed: " << e.what() << std::endl;
      stream.reset();
      if (++failuresInARow == 3) throw;
    }
  }
  return tokens;
}

// What a hostile client does: one signed-in socket sending "get_login_data" as fast as it can
// without reading an answer, and a new socket each time the server closes one, until `seconds`
// have passed.
struct FloodResult {
  long frames = 0;
  int sockets = 0;
};
FloodResult Flood(int port, const std::string& token, double seconds) {
  FloodResult result;
  const auto end = Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
  const std::string frame =
      json{{"cid", "1"}, {"rpc", {{"id", "get_login_data"}, {"payload", R"({"vers":124})"}}}}.dump();
  while (Clock::now() < end) {
    try {
      net::io_context ioc;
      websocket::stream<beast::tcp_stream> ws(ioc);
      auto& socket = beast::get_lowest_layer(ws).socket();
      beast::get_lowest_layer(ws).connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
      socket.set_option(tcp::no_delay(true));
      ws.handshake("127.0.0.1", "/v1/socket?token=" + token);
      ++result.sockets;
      // A write held up by a server that reads no more gives up after a second, so the flood
      // ends on time.
      timeval timeout{1, 0};
      setsockopt(socket.native_handle(), SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
      while (Clock::now() < end) {
        ws.write(net::buffer(frame));
        ++result.frames;
      }
    } catch (const std::exception&) {
      // Closed by the server (or held up): open another, as a flooder would.
    }
  }
  return result;
}

double Percentile(const std::vector<double>& sorted, double p) {
  if (sorted.empty()) return 0;
  return sorted[std::min(sorted.size() - 1, static_cast<std::size_t>(p * static_cast<double>(sorted.size())))];
}

// CPU seconds (user + system) the process has used, from /proc/PID/stat.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = text.rfind(')');
  if (close == std::string::npos) return 0;
  std::istringstream fields(text.substr(close + 2));
  std::string field;
  double utime = 0, stime = 0;
  for (int i = 3; fields >> field; ++i) {
    if (i == 14) utime = std::stod(field);
    if (i == 15) {
      stime = std::stod(field);
      break;
    }
  }
  return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// A line of /proc/PID/status such as "VmRSS:" or "Threads:", as its first number.
long StatusValue(pid_t pid, const std::string& key) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(in, line))
    if (line.rfind(key, 0) == 0) return std::stol(line.substr(key.size()));
  return -1;
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  CLI::App app{"bench-server_load: holds sockets and plays matches against zarvento-server"};
  app.add_option("--sockets", options.sockets, "devices signed in, one socket each")->capture_default_str();
  app.add_option("--concurrent", options.concurrent, "matches kept running at once")->capture_default_str();
  app.add_option("--matches", options.matches, "stop once this many matches ended")->capture_default_str();
  app.add_option("--seconds", options.seconds, "stop after this long of play")->capture_default_str();
  app.add_option("--think", options.think, "seconds each player waits before a throw; 0: full speed")
      ->capture_default_str();
  app.add_option("--bot-delay", options.botDelay, "the server's bot delay (default: the think time)");
  app.add_option("--bot-share", options.botShare, "share of the running matches that are bot matches, 0 to 1")
      ->check(CLI::Range(0.0, 1.0))
      ->capture_default_str();
  app.add_option("--bot-wait", options.botWait,
                 "the server's bot wait (default: the think time, at least 0.05 s). A search whose join "
                 "arrives after its wait ran out is dropped and its join refused (\"match not found\"), and "
                 "the searcher starts over: the wait must outlast the answer-to-join round trip under load");
  app.add_option("--target", options.target, "target score of every match")->capture_default_str();
  app.add_option("--threads", options.threads, "generator threads")->check(CLI::PositiveNumber)->capture_default_str();
  app.add_option("--ping", options.pingEvery, "seconds between the pings of each socket")
      ->check(CLI::PositiveNumber)
      ->capture_default_str();
  app.add_option("--cpus", options.cpus, "CPUs the generator runs on, e.g. 2-7");
  app.add_option("--port", options.port, "an already running server on 127.0.0.1 (default: start one)");
  app.add_option("--server-cpus", options.serverCpus, "CPUs of the server it starts, e.g. 0,1");
  app.add_option("--server-threads", options.serverThreads, "--threads of the server it starts");
  app.add_option("--database", options.database, "--database of the server it starts (default: SQLite)");
  app.add_option("--flood", options.flood,
                 "seconds one extra signed-in socket floods the server with requests, reading nothing")
      ->check(CLI::NonNegativeNumber);
  app.add_option("--flood-after", options.floodAfter, "seconds of play before the flood starts")
      ->check(CLI::NonNegativeNumber)
      ->capture_default_str();
  CLI11_PARSE(app, argc, argv);
  if (!options.botWait) options.botWait = std::max(0.05, options.think);
  options.concurrent = std::max(0, std::min(options.concurrent, options.sockets));

  cpu_set_t set;
  if (!options.cpus.empty() && (!ParseCpus(options.cpus, set) || sched_setaffinity(0, sizeof set, &set) != 0)) {
    std::cerr << "cannot pin the generator to " << options.cpus << std::endl;
    return 2;
  }
  if (!options.serverCpus.empty() && !ParseCpus(options.serverCpus, set)) {
    std::cerr << "--server-cpus: cannot read " << options.serverCpus << std::endl;
    return 2;
  }
  // Both ends hold a descriptor per socket.
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);

  // Slots: bot matches take one player, matches between our players two (a host and its guest).
  const int botSlots = static_cast<int>(options.concurrent * options.botShare + 0.5);
  const int pairSlots = options.concurrent - botSlots;
  options.botRooms = botSlots;

  pid_t server = -1;
  const auto dataDir = std::filesystem::temp_directory_path() / ("zarvento-load-" + std::to_string(::getpid()));
  if (options.port == 0) {
    const auto binary = std::filesystem::canonical("/proc/self/exe").parent_path() / "zarvento-server";
    server = StartServer(binary.string(), dataDir.string(), options, options.port);
    if (server < 0) {
      std::cerr << "cannot start " << binary << std::endl;
      return 1;
    }
  }

  const auto authStart = Clock::now();
  std::vector<std::pair<std::string, std::string>> tokens;
  try {
    tokens = Authenticate(options.port, options.sockets + (options.flood > 0 ? 1 : 0));
  } catch (const std::exception& e) {
    std::cerr << "cannot sign the devices in: " << e.what() << std::endl;
    if (server > 0) {
      kill(server, SIGTERM);
      waitpid(server, nullptr, 0);
    }
    return 1;
  }
  const double authSeconds = std::chrono::duration<double>(Clock::now() - authStart).count();
  const long rssBefore = server > 0 ? StatusValue(server, "VmRSS:") : -1;

  std::vector<std::unique_ptr<net::io_context>> contexts;
  std::vector<Stats> stats(static_cast<std::size_t>(options.threads));
  for (int i = 0; i < options.threads; ++i) contexts.push_back(std::make_unique<net::io_context>(1));
  std::vector<std::shared_ptr<Player>> players;
  std::atomic<int> opened{0}, failed{0};
  for (std::size_t i = 0; i < static_cast<std::size_t>(options.sockets); ++i) {
    const std::size_t t = i % contexts.size();
    // Players 0 .. botSlots-1 are the bot searchers, in rooms 1 .. botSlots.
    const int room = static_cast<int>(i) < botSlots ? static_cast<int>(i) + 1 : 0;
    auto player = std::make_shared<Player>(*contexts[t], stats[t], options, tokens[i].first, tokens[i].second, room);
    players.push_back(player);
  }
  std::vector<net::executor_work_guard<net::io_context::executor_type>> work;
  for (auto& c : contexts) work.push_back(net::make_work_guard(*c));
  std::vector<std::thread> threads;
  for (auto& c : contexts) threads.emplace_back([&c] { c->run(); });
  for (auto& player : players) player->Open([&](bool ok) { ok ? ++opened : ++failed; });
  const auto openDeadline = Clock::now() + std::chrono::seconds(120);
  while (opened + failed < options.sockets && Clock::now() < openDeadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  const long rssHeld = server > 0 ? StatusValue(server, "VmRSS:") : -1;

  std::size_t next = 0;
  for (int i = 0; i < botSlots && next < players.size(); ++i) players[next++]->Play(Player::Role::BotSearcher);
  for (int i = 0; i < pairSlots && next + 1 < players.size(); ++i) {
    auto guest = players[next + 1];
    players[next]->Play(Player::Role::TableHost, guest);
    next += 2;
  }
  const int playing = static_cast<int>(next);

  const double cpuStart = server > 0 ? CpuSeconds(server) : 0;
  const auto start = Clock::now();
  const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
  long threadsSeen = -1;
  long rssPeak = -1;
  std::thread flooder;
  FloodResult flood;
  auto floodDone = std::make_shared<std::atomic<bool>>(false);
  while (Clock::now() < deadline && gMatchesEnded < options.matches) {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    if (server > 0 && threadsSeen < 0) threadsSeen = StatusValue(server, "Threads:");
    if (server > 0) rssPeak = std::max(rssPeak, StatusValue(server, "VmRSS:"));
    if (options.flood > 0 && !flooder.joinable() &&
        std::chrono::duration<double>(Clock::now() - start).count() >= options.floodAfter) {
      gFlooding = true;
      flooder = std::thread([&, floodDone] {
        flood = Flood(options.port, tokens.back().first, options.flood);
        *floodDone = true;
      });
    }
    if (flooder.joinable() && *floodDone && gFlooding) {
      // The throws answered in the second after the flood still count as under it.
      std::this_thread::sleep_for(std::chrono::seconds(1));
      gFlooding = false;
    }
  }
  if (flooder.joinable()) flooder.join();
  gFlooding = false;
  gStopping = true;
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();
  const double cpu = server > 0 ? CpuSeconds(server) - cpuStart : 0;
  // Let answers in flight arrive, then stop the generator threads.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  work.clear();
  for (auto& c : contexts) c->stop();
  for (auto& t : threads) t.join();

  Stats total;
  for (auto& s : stats) {
    total.latenciesMs.insert(total.latenciesMs.end(), s.latenciesMs.begin(), s.latenciesMs.end());
    total.floodLatenciesMs.insert(total.floodLatenciesMs.end(), s.floodLatenciesMs.begin(), s.floodLatenciesMs.end());
    total.botMatches += s.botMatches;
    total.playerMatches += s.playerMatches;
    total.socketsOpen += s.socketsOpen;
    total.socketsClosed += s.socketsClosed;
    total.errors += s.errors;
    for (const auto& [kind, count] : s.errorsByKind) total.errorsByKind[kind] += count;
    total.wrongThrows += s.wrongThrows;
  }
  std::sort(total.latenciesMs.begin(), total.latenciesMs.end());
  std::sort(total.floodLatenciesMs.begin(), total.floodLatenciesMs.end());
  const int matchesEnded = total.botMatches + total.playerMatches;

  std::printf("generator: %d threads%s%s; think time %.3g s; server bot delay %.3g s, bot wait %.3g s\n",
              options.threads, options.cpus.empty() ? "" : ", cpus ", options.cpus.c_str(), options.think,
              options.botDelay.value_or(options.think), *options.botWait);
  if (server > 0)
    std::printf("server: pid %d%s%s, %ld threads, database %s\n", static_cast<int>(server),
                options.serverCpus.empty() ? "" : ", cpus ", options.serverCpus.c_str(), threadsSeen,
                options.database.empty() ? "SQLite" : "PostgreSQL");
  std::printf("sockets: %d opened of %d, %d still held after %.1f s of play (auth %.1f s)\n", total.socketsOpen,
              options.sockets, total.socketsOpen - total.socketsClosed, elapsed, authSeconds);
  std::printf("running matches wanted: %d bot + %d player-vs-player (%d players playing, %d idle sockets)\n",
              botSlots, pairSlots, playing, options.sockets - playing);
  std::printf("matches ended (each counted once): %d = %d bot + %d player-vs-player, %.1f matches/s\n", matchesEnded,
              total.botMatches, total.playerMatches, matchesEnded / elapsed);
  std::printf("throw -> opcode 3 of the thrower's own throw, over %zu throws: p50 %.2f ms, p99 %.2f ms, "
              "p99.9 %.2f ms, max %.2f ms\n",
              total.latenciesMs.size(), Percentile(total.latenciesMs, 0.50), Percentile(total.latenciesMs, 0.99),
              Percentile(total.latenciesMs, 0.999), total.latenciesMs.empty() ? 0.0 : total.latenciesMs.back());
  if (options.flood > 0) {
    std::printf("flood: %.1f s from %.1f s of play, %ld frames written over %d sockets\n", options.flood,
                options.floodAfter, flood.frames, flood.sockets);
    std::printf("throws answered under the flood (and the second after), over %zu throws: p50 %.2f ms, p99 %.2f ms, "
                "max %.2f ms\n",
                total.floodLatenciesMs.size(), Percentile(total.floodLatenciesMs, 0.50),
                Percentile(total.floodLatenciesMs, 0.99),
                total.floodLatenciesMs.empty() ? 0.0 : total.floodLatenciesMs.back());
  }
  if (server > 0) {
    std::printf("server CPU: %.2f s over %.1f s = %.2f cores", cpu, elapsed, cpu / elapsed);
    if (matchesEnded > 0) std::printf(", %.1f ms per ended match", 1000 * cpu / matchesEnded);
    std::printf("\n");
    if (rssBefore > 0 && rssHeld > 0 && options.sockets > 0)
      std::printf("server memory: %ld kB before the sockets, %ld kB with them held = %.1f kB per socket, "
                  "%ld kB at most during play\n",
                  rssBefore, rssHeld, static_cast<double>(rssHeld - rssBefore) / options.sockets, rssPeak);
  }
  std::printf("error answers: %d, wrong-throw answers (opcode 7): %d\n", total.errors, total.wrongThrows);
  // Which request drew them (the cid: s search, j join of a search, b join of a bot match,
  // t table opened, h its host's join, g its guest's join) and what the server said.
  for (const auto& [kind, count] : total.errorsByKind) std::printf("  error answer %s: %d\n", kind.c_str(), count);

  players.clear();
  if (server > 0) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    std::filesystem::remove_all(dataDir);
  }
  return 0;
}
