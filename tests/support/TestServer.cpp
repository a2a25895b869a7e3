/*
 * Runs an HTTP and WebSocket server on one background thread, while tests set it up and question
 * it from their own. Each accepted connection becomes a session that reads a request, records it,
 * passes it to the handler for its path and writes the reply, then reads again if the connection
 * is kept alive. An upgrade request leaves that path: the socket moves into a peer, which joins
 * the server's list once the handshake is done and hands each frame to the custom or the default
 * frame handler. Settings and records shared by the threads are guarded by mutexes, and socket
 * work is posted to the server's thread.
 */
#include "support/TestServer.h"

#include <deque>
#include <optional>

#include <boost/asio/post.hpp>
#include <boost/beast/core.hpp>
// Beast's request parser trips a false maybe-uninitialized warning in optimised sanitizer builds.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include <boost/beast/http.hpp>
#pragma GCC diagnostic pop
#include <boost/beast/websocket.hpp>

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using boost::system::error_code;
using nlohmann::json;

namespace {
// For "a=1&token=abc" and "token" the first part, "a=1", is passed over and "abc" is returned. The
// value comes back as written, with no percent-decoding, and a missing key gives an empty string.
std::string QueryValue(const std::string& query, const std::string& key) {
  size_t pos = 0;
  while (pos <= query.size()) {
    size_t end = query.find('&', pos);
    // For the last part `end` is the query's size, so `pos` moves one past it and the loop ends.
    if (end == std::string::npos) end = query.size();
    std::string part = query.substr(pos, end - pos);
    if (part.rfind(key + "=", 0) == 0) return part.substr(key.size() + 1);
    pos = end + 1;
  }
  return {};
}

// Each pending operation holds a shared pointer to the peer, which keeps it alive until the
// handler has run. The queue and the buffer are touched only on the server's thread and need no
// lock; the ping count and the received frames are read by tests and do.
class WebSocketPeer : public TestSocketPeer, public std::enable_shared_from_this<WebSocketPeer> {
 public:
  WebSocketPeer(tcp::socket socket, TestServer& server) : _ws(std::move(socket)), _server(server) {}

  void Accept(http::request<http::string_body> request, std::function<void()> onOpen) {
    auto self = shared_from_this();
    // The stream owns this callback, so a raw pointer: a shared one would keep the peer forever.
    _ws.control_callback([raw = this](websocket::frame_type kind, beast::string_view) {
      if (kind == websocket::frame_type::ping) {
        std::lock_guard lock(raw->_mutex);
        ++raw->_pings;
      }
    });
    _ws.async_accept(request, [self, onOpen](error_code ec) {
      if (ec) return;
      // The peer is registered before its first read, so a frame handler can already find it in
      // Peers().
      onOpen();
      self->Read();
    });
  }

  void Send(std::string text) override {
    auto self = shared_from_this();
    asio::post(_ws.get_executor(), [self, text = std::move(text)]() mutable {
      self->_queue.push_back(std::move(text));
      // A stream allows one write at a time. The first text makes the size 1 and starts writing; a
      // second makes it 2 and waits for WriteNext's handler to reach it.
      if (self->_queue.size() == 1) self->WriteNext();
    });
  }

  void Close() override {
    auto self = shared_from_this();
    asio::post(_ws.get_executor(), [self] {
      error_code ignored;
      // Ends the TCP connection without a WebSocket close handshake, so the client sees a lost
      // connection and not an orderly close.
      beast::get_lowest_layer(self->_ws).shutdown(tcp::socket::shutdown_both, ignored);
      beast::get_lowest_layer(self->_ws).close(ignored);
    });
  }

 private:
  void Read() {
    auto self = shared_from_this();
    _ws.async_read(_buffer, [self](error_code ec, std::size_t) {
      if (ec) return;
      std::string text = beast::buffers_to_string(self->_buffer.data());
      // The buffer gathers whatever is read, so without this the next text would begin with the
      // previous frame.
      self->_buffer.consume(self->_buffer.size());
      self->_server.OnPeerFrame(*self, text);
      self->Read();
    });
  }

  void WriteNext() {
    auto self = shared_from_this();
    _ws.text(true);
    // The write only refers to the text, so it must stay at the front of the queue until the
    // handler pops it. Texts added at the back meanwhile don't move it.
    _ws.async_write(asio::buffer(_queue.front()), [self](error_code ec, std::size_t) {
      if (ec) return;
      self->_queue.pop_front();
      if (!self->_queue.empty()) self->WriteNext();
    });
  }

  websocket::stream<tcp::socket> _ws;
  TestServer& _server;
  beast::flat_buffer _buffer;
  std::deque<std::string> _queue;
};
}  // namespace

class TestServerSession : public std::enable_shared_from_this<TestServerSession> {
 public:
  TestServerSession(tcp::socket socket, TestServer& server) : _socket(std::move(socket)), _server(server) {}

  void Read() {
    auto self = shared_from_this();
    // A parser serves a single message, so each request gets a new one. `_buffer` is kept, as it
    // may already hold the start of the next request.
    _parser.emplace();
    _parser->body_limit(64 * 1024 * 1024);
    http::async_read(_socket, _buffer, *_parser, [self](error_code ec, std::size_t) {
      if (ec) return;
      self->OnRequest(self->_parser->release());
    });
  }

 private:
  void OnRequest(http::request<http::string_body> request) {
    std::string target(request.target());
    // "/a?x=1" splits into the path "/a" and the query "x=1"; without a question mark the whole
    // target is the path.
    auto q = target.find('?');
    TestHttpRequest r;
    r.method = std::string(request.method_string());
    r.path = target.substr(0, q);
    r.query = q == std::string::npos ? "" : target.substr(q + 1);
    for (const auto& field : request) {
      std::string name(field.name_string());
      for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      r.headers[name] = std::string(field.value());
    }
    r.body = request.body();

    // Upgrades turn off before Dispatch, so they don't show up in RequestCount or Requests.
    if (websocket::is_upgrade(request)) return Upgrade(std::move(request), r);

    bool keepAlive = request.keep_alive();
    auto self = shared_from_this();
    // A handler may keep the reply and call it later from another thread. Only the first call
    // writes; the flag is shared because copies of the reply must agree on it.
    auto once = std::make_shared<std::once_flag>();
    _server.Dispatch(r, [self, keepAlive, once](TestHttpResponse response) {
      std::call_once(*once, [&] {
        asio::post(self->_socket.get_executor(), [self, keepAlive, response = std::move(response)] {
          self->Write(response, keepAlive);
        });
      });
    });
  }

  void Upgrade(http::request<http::string_body> request, const TestHttpRequest& r) {
    std::string required;
    bool hang;
    {
      std::lock_guard lock(_server._mutex);
      required = _server._requiredToken;
      hang = _server._hangUpgrades;
      _server._lastSocketQuery = r.query;
      // Holding the session keeps its socket open. Otherwise it would go when this returns, and
      // the client would see a closed connection instead of silence.
      if (hang) _server._hung.push_back(shared_from_this());
    }
    if (hang) return;
    if (!required.empty() && QueryValue(r.query, "token") != required) {
      Write({401, R"({"error": {"code": 16, "message": "token refused"}})", "application/json"}, false);
      return;
    }
    // The socket now belongs to the peer, so the session must not read or write after this.
    auto peer = std::make_shared<WebSocketPeer>(std::move(_socket), _server);
    TestServer* server = &_server;
    std::string query = r.query;
    peer->Accept(std::move(request), [server, peer, query] { server->AddPeer(peer, query); });
  }

  void Write(const TestHttpResponse& response, bool keepAlive) {
    // 11 means HTTP/1.1. The message is shared so that it outlives this call and lasts until the
    // write has finished.
    auto message = std::make_shared<http::response<http::string_body>>(static_cast<http::status>(response.status), 11);
    message->set(http::field::content_type, response.contentType);
    message->keep_alive(keepAlive);
    message->body() = response.body;
    // Sets Content-Length from the body, so it has to follow the body's assignment.
    message->prepare_payload();
    auto self = shared_from_this();
    http::async_write(_socket, *message, [self, message, keepAlive](error_code ec, std::size_t) {
      if (ec) return;
      if (keepAlive) {
        self->Read();
      } else {
        error_code ignored;
        self->_socket.shutdown(tcp::socket::shutdown_send, ignored);
      }
    });
  }

  tcp::socket _socket;
  TestServer& _server;
  beast::flat_buffer _buffer;
  std::optional<http::request_parser<http::string_body>> _parser;
};

// Port 0 lets the system pick a free one, which is read back below. The first accept is queued
// before the thread starts, because run() returns at once when it has no work.
TestServer::TestServer() : _acceptor(_context, tcp::endpoint(asio::ip::make_address("127.0.0.1"), 0)) {
  _port = _acceptor.local_endpoint().port();
  Accept();
  _thread = std::thread([this] { _context.run(); });
}

// Stopping makes run() return even with reads still pending, and the join ensures that no handler
// is running when the members are destroyed.
TestServer::~TestServer() {
  asio::post(_context, [this] {
    error_code ignored;
    _acceptor.close(ignored);
  });
  for (auto& peer : Peers()) peer->Close();
  _context.stop();
  _thread.join();
}

void TestServer::Accept() {
  _acceptor.async_accept([this](error_code ec, tcp::socket socket) {
    // Closing the acceptor ends up here, and not accepting again is what ends the chain.
    if (ec) return;
    std::make_shared<TestServerSession>(std::move(socket), *this)->Read();
    Accept();
  });
}

void TestServer::Handle(const std::string& path, HttpHandler handler) {
  std::lock_guard lock(_mutex);
  _handlers[path] = std::move(handler);
}

void TestServer::Serve(const std::string& path, TestHttpResponse response) {
  Handle(path, [response](const TestHttpRequest&, Reply reply) { reply(response); });
}

int TestServer::RequestCount(const std::string& path) const {
  std::lock_guard lock(_mutex);
  auto it = _requests.find(path);
  return it == _requests.end() ? 0 : static_cast<int>(it->second.size());
}

std::vector<TestHttpRequest> TestServer::Requests(const std::string& path) const {
  std::lock_guard lock(_mutex);
  auto it = _requests.find(path);
  return it == _requests.end() ? std::vector<TestHttpRequest>{} : it->second;
}

// The request is recorded even when no handler exists and a 404 goes out. The handler is copied
// and called without the lock, so it may itself call methods such as RequestCount or Handle that
// take it.
void TestServer::Dispatch(const TestHttpRequest& request, Reply reply) {
  HttpHandler handler;
  {
    std::lock_guard lock(_mutex);
    _requests[request.path].push_back(request);
    if (auto it = _handlers.find(request.path); it != _handlers.end()) handler = it->second;
  }
  if (handler) handler(request, std::move(reply));
  else reply({404, "not found"});
}

void TestServer::RequireToken(std::string token) {
  std::lock_guard lock(_mutex);
  _requiredToken = std::move(token);
}

void TestServer::HangUpgrades(bool hang) {
  std::lock_guard lock(_mutex);
  _hangUpgrades = hang;
}

void TestServer::AnswerRpc(const std::string& id, std::string payload) {
  std::lock_guard lock(_mutex);
  _rpcAnswers[id] = std::move(payload);
}

void TestServer::OnFrame(FrameHandler handler) {
  std::lock_guard lock(_mutex);
  _frameHandler = std::move(handler);
}

std::vector<std::shared_ptr<TestSocketPeer>> TestServer::Peers() const {
  std::lock_guard lock(_mutex);
  return _peers;
}

std::string TestServer::LastSocketQuery() const {
  std::lock_guard lock(_mutex);
  return _lastSocketQuery;
}

void TestServer::AddPeer(std::shared_ptr<TestSocketPeer> peer, std::string query) {
  std::lock_guard lock(_mutex);
  _peers.push_back(std::move(peer));
  _lastSocketQuery = std::move(query);
}

void TestServer::OnPeerFrame(TestSocketPeer& peer, const std::string& text) {
  // Text that isn't JSON gives a discarded value instead of an exception. It is still recorded,
  // and DefaultFrame ignores it because it isn't an object.
  json envelope = json::parse(text, nullptr, false);
  {
    std::lock_guard lock(peer._mutex);
    peer._received.push_back(envelope);
  }
  FrameHandler handler;
  {
    std::lock_guard lock(_mutex);
    handler = _frameHandler;
  }
  if (handler) handler(peer, envelope);
  else DefaultFrame(peer, envelope);
}

void TestServer::DefaultFrame(TestSocketPeer& peer, const json& envelope) {
  if (!envelope.is_object()) return;
  // Match data needs no cid: it goes back to its sender without "presences" and with "server" as
  // the sending user.
  if (auto send = envelope.find("match_data_send"); send != envelope.end()) {
    json data = *send;
    data.erase("presences");
    data["presence"] = {{"user_id", "server"}};
    peer.Send(json{{"match_data", data}}.dump());
    return;
  }
  auto cid = envelope.find("cid");
  if (cid == envelope.end()) return;
  // An RPC gets its stored payload or an error, a ping gets a pong, and other messages get the
  // bare cid, which is enough to match the answer to its request.
  json answer{{"cid", *cid}};
  if (auto rpc = envelope.find("rpc"); rpc != envelope.end()) {
    std::string id = rpc->value("id", "");
    std::lock_guard lock(_mutex);
    auto it = _rpcAnswers.find(id);
    if (it == _rpcAnswers.end()) answer["error"] = {{"code", 5}, {"message", "rpc not found"}};
    else answer["rpc"] = {{"id", id}, {"payload", it->second}};
  } else if (envelope.contains("ping")) {
    answer["pong"] = json::object();
  }
  peer.Send(answer.dump());
}

std::vector<json> TestSocketPeer::Received() const {
  std::lock_guard lock(_mutex);
  return _received;
}

int TestSocketPeer::PingsReceived() const {
  std::lock_guard lock(_mutex);
  return _pings;
}
