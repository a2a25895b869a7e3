// The server's port from any bytes: one loopback connection into the server's own HTTP session
// (header first, then the body its admission allows), wired as the game server wires it: device
// authentication, the web services (site files, pictures, uploads, the social network and store
// stand-ins) and the socket upgrade, whose frames reach the message router.
//
// The input is the bytes of the connection, up to a line "@FRAMES@": each line after it is sent
// as one masked WebSocket frame once the server has answered the first request (its first byte
// picks the frame's kind: text, binary, ping or close). "@TOKEN@" in the input stands for a
// valid session token, "@SOCIAL@" for a valid social network token; the server key is
// "fuzzkey" (Basic ZnV6emtleTo=). Whatever the server answers must be well-formed HTTP, and a
// JSON answer must be valid JSON.
#include <boost/asio/connect.hpp>
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/read.hpp>
#include <boost/asio/write.hpp>
#include <boost/beast/http.hpp>

#include <nlohmann/json.hpp>

#include <array>
#include <cstddef>
#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Protocol.h"
#include "ServerFixture.h"
#include "net/HttpSession.h"
#include "web/DeviceAuth.h"
#include "web/WebServices.h"

namespace {

namespace net = boost::asio;
namespace http = boost::beast::http;
using tcp = net::ip::tcp;

struct Network {
  net::io_context io{1};
  tcp::acceptor acceptor{io, tcp::endpoint(net::ip::make_address("127.0.0.1"), 0)};
};

std::string Replace(std::string text, std::string_view from, const std::string& to) {
  for (std::size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
    text.replace(at, from.size(), to);
  return text;
}

// One client frame: FIN, the kind, masked (the client must mask), the length in its shortest form.
std::string Frame(std::string_view line) {
  static constexpr std::uint8_t kKinds[] = {0x1, 0x2, 0x9, 0x8};  // text, binary, ping, close
  const std::uint8_t kind = kKinds[line.empty() ? 0 : static_cast<unsigned char>(line.front()) & 3];
  std::string_view payload = line.empty() ? line : line.substr(1);
  std::string frame(1, static_cast<char>(0x80 | kind));
  if (payload.size() < 126) {
    frame += static_cast<char>(0x80 | payload.size());
  } else {
    frame += static_cast<char>(0x80 | 126);
    frame += static_cast<char>((payload.size() >> 8) & 0xff);
    frame += static_cast<char>(payload.size() & 0xff);
  }
  const std::array<std::uint8_t, 4> mask = {0x5a, 0x17, 0xc3, 0x08};
  frame.append(reinterpret_cast<const char*>(mask.data()), mask.size());
  for (std::size_t i = 0; i < payload.size(); ++i)
    frame += static_cast<char>(static_cast<std::uint8_t>(payload[i]) ^ mask[i % 4]);
  return frame;
}

// Whether the bytes begin with one whole request: only then does the server answer before it
// needs more, so the client may wait for that answer before sending frames.
bool HoldsWholeRequest(std::string_view bytes) {
  http::request_parser<http::string_body> parser;
  parser.eager(true);
  parser.body_limit(bytes.size());
  boost::beast::error_code ec;
  parser.put(net::buffer(bytes.data(), bytes.size()), ec);
  return !ec && parser.is_done();
}

// The client's end: writes the request bytes, waits for the first answer if frames follow, sends
// them, ends its sending side and reads everything the server sends until it closes.
class Client : public std::enable_shared_from_this<Client> {
 public:
  Client(tcp::socket socket, std::string request, std::string frames)
      : _socket(std::move(socket)), _request(std::move(request)), _frames(std::move(frames)) {}

  void Connect(const tcp::endpoint& server) {
    _socket.async_connect(server, [self = shared_from_this()](boost::beast::error_code ec) {
      if (!ec) self->Start();
    });
  }

  const std::string& Received() const { return _received; }

 private:
  void Start() {
    net::async_write(_socket, net::buffer(_request), [self = shared_from_this()](boost::beast::error_code ec, std::size_t) {
      if (ec || self->_frames.empty()) {
        self->EndSending();
        self->Read();
        return;
      }
      self->ReadThenFrames();
    });
  }

  void ReadThenFrames() {
    _socket.async_read_some(net::buffer(_scrap), [self = shared_from_this()](boost::beast::error_code ec, std::size_t bytes) {
      self->_received.append(self->_scrap.data(), bytes);
      if (ec) return;
      if (self->_received.rfind("HTTP/1.1 101", 0) != 0) {
        self->EndSending();
        self->Read();
        return;
      }
      net::async_write(self->_socket, net::buffer(self->_frames), [self](boost::beast::error_code, std::size_t) {
        self->EndSending();
        self->Read();
      });
    });
  }

  void EndSending() {
    boost::beast::error_code ignored;
    _socket.shutdown(tcp::socket::shutdown_send, ignored);
  }

  void Read() {
    _socket.async_read_some(net::buffer(_scrap), [self = shared_from_this()](boost::beast::error_code ec, std::size_t bytes) {
      self->_received.append(self->_scrap.data(), bytes);
      if (ec) {
        boost::beast::error_code ignored;
        self->_socket.close(ignored);
        return;
      }
      self->Read();
    });
  }

  tcp::socket _socket;
  std::string _request;
  std::string _frames;
  std::string _received;
  std::array<char, 16 * 1024> _scrap{};
};

// Every HTTP answer in what the server sent, up to the socket upgrade: each must parse, and a
// JSON answer's body must be valid JSON.
void CheckAnswers(std::string_view received) {
  while (!received.empty()) {
    http::response_parser<http::string_body> parser;
    parser.eager(true);
    parser.body_limit(received.size());
    boost::beast::error_code ec;
    const std::size_t used = parser.put(net::buffer(received.data(), received.size()), ec);
    if (ec || !parser.is_done()) __builtin_trap();
    const auto& answer = parser.get();
    if (answer.result() == http::status::switching_protocols) return;
    if (Server::ToStd(answer[http::field::content_type]) == "application/json" &&
        nlohmann::json::parse(answer.body(), nullptr, false).is_discarded())
      __builtin_trap();
    received.remove_prefix(used);
  }
}

void Exchange(const FuzzServer::Fixture& fixture, Network& network, Server::ServerCore& core, FakeScheduler& clock,
              std::string_view input) {
  constexpr std::string_view kFramesMark = "@FRAMES@\n";
  const std::size_t mark = input.find(kFramesMark);
  std::string request(input.substr(0, mark));
  request = Replace(Replace(std::move(request), "@TOKEN@", fixture.sessionToken), "@SOCIAL@", fixture.socialToken);
  std::string frames;
  if (mark != std::string_view::npos && HoldsWholeRequest(request)) {
    std::string_view lines = input.substr(mark + kFramesMark.size());
    while (!lines.empty()) {
      const std::size_t end = lines.find('\n');
      frames += Frame(lines.substr(0, end));
      lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
    }
  }

  // Wired as the game server wires its sessions, the game's work run at once on this thread.
  Server::DeviceAuth auth(core);
  Server::WebServices web(core);
  auto handlers = std::make_shared<Server::HttpSession::Handlers>();
  handlers->web = [&](const Server::HttpRequest& message, const std::string& peerAddress) {
    if (Server::TargetPath(Server::TargetOf(message)) == Protocol::kAuthDevicePath) return auth.Handle(message, peerAddress);
    return web.Handle(message);
  };
  handlers->socketUser = [&](const std::string& token) { return core.tokens.Verify(token, std::time(nullptr)); };
  handlers->admit = [&](const Server::HttpRequest& header) { return web.Admit(header); };
  handlers->socketIdleTimeout = core.config.socketIdleTimeout;
  handlers->budgets = std::make_shared<Server::RequestBudgets>(
      clock, Server::RequestBudget::Rate{core.config.requestRate, core.config.requestBurst},
      Server::RequestBudget::Rate{2 * core.config.requestRate, 2 * core.config.requestBurst});
  handlers->socketHooks.connected = [&](std::shared_ptr<Server::WebSocketSession> session) { core.router.Connected(session); };
  handlers->socketHooks.message = [&](std::shared_ptr<Server::WebSocketSession> session, std::string text) {
    core.router.Handle(*session, text);
    session->Handled();
  };
  handlers->socketHooks.closed = [&](std::shared_ptr<Server::WebSocketSession> session) {
    core.router.Disconnected(*session);
  };

  // Connected and accepted through the loop, never by a blocking call: libFuzzer's timer signal
  // breaks those off (EINTR).
  auto client = std::make_shared<Client>(tcp::socket(network.io), std::move(request), std::move(frames));
  network.acceptor.async_accept([&](boost::beast::error_code ec, tcp::socket serverSocket) {
    if (!ec) std::make_shared<Server::HttpSession>(std::move(serverSocket), handlers, clock)->Run();
  });
  client->Connect(network.acceptor.local_endpoint());
  network.io.run();
  network.io.restart();
  CheckAnswers(client->Received());
  // Bots, turn timers and forfeits of whatever the socket started.
  clock.Advance(120);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static FuzzServer::Fixture fixture;
  static Network network;
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  fixture.Isolated(
      [&](Server::ServerCore& core, FakeScheduler& clock) { Exchange(fixture, network, core, clock, input); });
  return 0;
}
