// Load generator for zarvento-server: opens N sockets on loopback, keeps M bot matches running
// at full speed until T matches ended or S seconds passed, and reports the sockets held, the
// matches per second and the latency from a throw to its opcode 3.
//
//   bench-server_load [--sockets N] [--concurrent M] [--matches T] [--seconds S] [--port P]
//
// Without --port it starts build/bin/zarvento-server (beside this program) on a free port.
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/core/detail/base64.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <memory>
#include <string>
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
  int matches = 2000;
  double seconds = 60;
  int port = 0;
};

struct Stats {
  std::vector<double> latenciesMs;
  int matchesDone = 0;
  int socketsOpen = 0;
  int errors = 0;
};

class Player : public std::enable_shared_from_this<Player> {
 public:
  Player(net::io_context& ioc, Stats& stats, std::string token, std::string userId, int port)
      : _ws(net::make_strand(ioc)), _stats(stats), _token(std::move(token)), _userId(std::move(userId)), _port(port) {}

  void Open(std::function<void(bool)> done) {
    _opened = std::move(done);
    auto self = shared_from_this();
    beast::get_lowest_layer(_ws).async_connect(
        tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(_port)),
        [self](beast::error_code ec) {
          if (ec) return self->_opened(false);
          beast::get_lowest_layer(self->_ws).socket().set_option(tcp::no_delay(true));
          self->_ws.async_handshake("127.0.0.1", "/v1/socket?token=" + self->_token, [self](beast::error_code ec2) {
            if (!ec2) {
              ++self->_stats.socketsOpen;
              self->Read();
            }
            self->_opened(!ec2);
          });
        });
  }

  // Plays matches one after another while `more` says so.
  void PlayMatches(std::function<bool()> more) {
    _more = std::move(more);
    Search();
  }

 private:
  void Search() {
    if (!_more()) return;
    Send({{"cid", "s"}, {"rpc", {{"id", "findcommon"}, {"payload", json{{"id", "0"}, {"point", "21"}}.dump()}}}});
  }
  void Send(const json& envelope) {
    _out.push_back(envelope.dump());
    if (_out.size() == 1) Write();
  }
  void Write() {
    auto self = shared_from_this();
    _ws.async_write(net::buffer(_out.front()), [self](beast::error_code ec, std::size_t) {
      if (ec) return;
      self->_out.erase(self->_out.begin());
      if (!self->_out.empty()) self->Write();
    });
  }
  void Read() {
    auto self = shared_from_this();
    _ws.async_read(_buffer, [self](beast::error_code ec, std::size_t) {
      if (ec) return;
      auto frame = json::parse(beast::buffers_to_string(self->_buffer.data()), nullptr, false);
      self->_buffer.consume(self->_buffer.size());
      self->Handle(frame);
      self->Read();
    });
  }
  void Throw() {
    if (_hand.empty()) return;
    _sentAt = Clock::now();
    _myTurn = false;
    Send({{"match_data_send",
           {{"match_id", _match}, {"op_code", 3}, {"data", json{{"thrown_card", _hand.front()}}.dump()}}}});
  }
  void Handle(const json& frame) {
    if (frame.is_discarded()) return;
    if (frame.contains("error")) {
      // A search that lapsed before its join (the client was slow) starts over.
      ++_stats.errors;
      if (frame.value("cid", "") == "j" || frame.value("cid", "") == "b") Search();
      return;
    }
    if (frame.value("cid", "") == "s" && frame.contains("rpc")) {
      Send({{"cid", "j"}, {"match_join", {{"match_id", frame["rpc"]["payload"]}}}});
      return;
    }
    if (!frame.contains("match_data")) return;
    const json& m = frame["match_data"];
    const int op = m["op_code"];
    const json data = json::parse(m["data"].get<std::string>(), nullptr, false);
    switch (op) {
      case 8:
        _match = data["bot_match"];
        Send({{"cid", "b"}, {"match_join", {{"match_id", _match}}}});
        return;
      case 2:
        _match = data["match_id"];
        _hand = data["player_hand"].get<std::vector<int>>();
        _myTurn = data["is_your_turn"];
        break;
      case 3:
        if (data["thrown_user"] == _userId) {
          if (_sentAt) {
            _stats.latenciesMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - *_sentAt).count());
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
        _hand = data["correct_hand"].get<std::vector<int>>();
        _myTurn = data["is_your_turn"];
        _sentAt.reset();
        break;
      case 9:
        ++_stats.matchesDone;
        _hand.clear();
        _myTurn = false;
        Search();
        return;
      default: return;
    }
    if (_myTurn && !_sentAt) Throw();
  }

  websocket::stream<beast::tcp_stream> _ws;
  beast::flat_buffer _buffer;
  Stats& _stats;
  std::string _token;
  std::string _userId;
  int _port;
  std::function<void(bool)> _opened;
  std::function<bool()> _more;
  std::vector<std::string> _out;
  std::string _match;
  std::vector<int> _hand;
  bool _myTurn = false;
  std::optional<Clock::time_point> _sentAt;
};

pid_t StartServer(const std::string& binary, const std::string& dataDir, int& port) {
  int pipeFds[2];
  if (pipe(pipeFds) != 0) return -1;
  pid_t pid = fork();
  if (pid == 0) {
    dup2(pipeFds[1], STDOUT_FILENO);
    close(pipeFds[0]);
    execl(binary.c_str(), binary.c_str(), "--listen", "127.0.0.1:0", "--data-dir", dataDir.c_str(), "--bot-wait", "0.5",
          "--bot-delay", "0", "--start-grace", "0", "--round-grace", "0", "--turn-time", "30",
          // Every load socket comes from loopback: lift the per-address limits.
          "--accounts-per-address", "0", "--max-connections-per-address", "0", "--max-unauthenticated", "0",
          static_cast<char*>(nullptr));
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

std::vector<std::pair<std::string, std::string>> Authenticate(int port, int count) {
  net::io_context ioc;
  beast::tcp_stream stream(ioc);
  stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
  const std::string credentials = "defaultkey:";
  std::string encoded(beast::detail::base64::encoded_size(credentials.size()), '\0');
  encoded.resize(beast::detail::base64::encode(encoded.data(), credentials.data(), credentials.size()));
  std::vector<std::pair<std::string, std::string>> tokens;
  const std::string run = std::to_string(::getpid()) + "-" + std::to_string(Clock::now().time_since_epoch().count());
  for (int i = 0; i < count; ++i) {
    http::request<http::string_body> request{http::verb::post, "/v1/auth/device", 11};
    request.set(http::field::host, "127.0.0.1");
    request.set(http::field::authorization, "Basic " + encoded);
    request.body() = json{{"id", "load-" + run + "-" + std::to_string(i)}, {"create", true}}.dump();
    request.prepare_payload();
    http::write(stream, request);
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response);
    auto answer = json::parse(response.body());
    tokens.emplace_back(answer["token"], answer["user_id"]);
  }
  return tokens;
}

double Percentile(std::vector<double> values, double p) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  return values[std::min(values.size() - 1, static_cast<std::size_t>(p * static_cast<double>(values.size())))];
}

}  // namespace

int main(int argc, char** argv) {
  Options options;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    const double value = std::stod(argv[i + 1]);
    if (flag == "--sockets") options.sockets = static_cast<int>(value);
    else if (flag == "--concurrent") options.concurrent = static_cast<int>(value);
    else if (flag == "--matches") options.matches = static_cast<int>(value);
    else if (flag == "--seconds") options.seconds = value;
    else if (flag == "--port") options.port = static_cast<int>(value);
  }
  options.concurrent = std::min(options.concurrent, options.sockets);
  // Both ends hold a descriptor per socket.
  rlimit limit{};
  getrlimit(RLIMIT_NOFILE, &limit);
  limit.rlim_cur = limit.rlim_max;
  setrlimit(RLIMIT_NOFILE, &limit);

  pid_t server = -1;
  const auto dataDir = std::filesystem::temp_directory_path() / ("zarvento-load-" + std::to_string(::getpid()));
  if (options.port == 0) {
    const auto binary = std::filesystem::canonical("/proc/self/exe").parent_path() / "zarvento-server";
    server = StartServer(binary.string(), dataDir.string(), options.port);
    if (server < 0) {
      std::cerr << "cannot start " << binary << std::endl;
      return 1;
    }
  }

  const auto authStart = Clock::now();
  auto tokens = Authenticate(options.port, options.sockets);
  const double authSeconds = std::chrono::duration<double>(Clock::now() - authStart).count();

  net::io_context ioc;
  Stats stats;
  std::vector<std::shared_ptr<Player>> players;
  int opened = 0, failed = 0;
  for (const auto& [token, userId] : tokens) {
    auto player = std::make_shared<Player>(ioc, stats, token, userId, options.port);
    players.push_back(player);
    player->Open([&](bool ok) { ok ? ++opened : ++failed; });
  }
  const auto openDeadline = Clock::now() + std::chrono::seconds(60);
  while (opened + failed < options.sockets && Clock::now() < openDeadline) ioc.run_for(std::chrono::milliseconds(50));

  const auto start = Clock::now();
  const auto deadline = start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(options.seconds));
  int started = 0;
  auto more = [&] { return Clock::now() < deadline && started++ < options.matches; };
  for (int i = 0; i < options.concurrent; ++i) players[i]->PlayMatches(more);
  while (stats.matchesDone < options.matches && Clock::now() < deadline) ioc.run_for(std::chrono::milliseconds(50));
  const double elapsed = std::chrono::duration<double>(Clock::now() - start).count();

  std::printf("sockets held: %d of %d (auth %.1f s)\n", stats.socketsOpen, options.sockets, authSeconds);
  std::printf("concurrent bot matches: %d, matches ended: %d in %.1f s = %.1f matches/s\n", options.concurrent,
              stats.matchesDone, elapsed, stats.matchesDone / elapsed);
  std::printf("throw -> opcode 3 latency over %zu throws: p50 %.2f ms, p99 %.2f ms\n", stats.latenciesMs.size(),
              Percentile(stats.latenciesMs, 0.50), Percentile(stats.latenciesMs, 0.99));
  std::printf("error answers: %d\n", stats.errors);

  players.clear();
  if (server > 0) {
    kill(server, SIGTERM);
    waitpid(server, nullptr, 0);
    std::filesystem::remove_all(dataDir);
  }
  return 0;
}
