#pragma once
// A small protocol client over real loopback sockets: HTTP requests, device authentication and
// the WebSocket envelope, for the end-to-end tests. Reads wait at most a bounded time so a
// broken server fails the test instead of hanging it.
#include <boost/asio/io_context.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include <deque>
#include <map>
#include <optional>
#include <string>

class TestClient {
 public:
  explicit TestClient(int port) : _port(port) {}

  struct HttpResult {
    int status = 0;
    std::string body;
  };
  HttpResult Http(boost::beast::http::verb verb, const std::string& target, const std::string& body = "",
                  const std::map<std::string, std::string>& headers = {});
  // Signs the device in with the server key; false on any failure.
  bool Authenticate(const std::string& deviceId, const std::string& serverKey = "defaultkey");
  // Opens the realtime socket with the token; false when the server refuses it.
  bool Connect(const std::string& token);
  void Close();

  void Send(const nlohmann::json& envelope);
  // The next frame, or nothing after `seconds`.
  std::optional<nlohmann::json> Read(double seconds = 20);
  // Sends with a fresh cid and returns the answer; pushes that arrive meanwhile are kept for
  // Read (NextPush).
  nlohmann::json Call(nlohmann::json envelope);
  // The next push, from those kept first.
  std::optional<nlohmann::json> NextPush(double seconds = 20);
  std::string RpcPayload(const std::string& id, const nlohmann::json& payload = nullptr);

  std::string token;
  std::string userId;

 private:
  int _port;
  boost::asio::io_context _ioc;
  std::optional<boost::beast::websocket::stream<boost::beast::tcp_stream>> _ws;
  boost::beast::flat_buffer _buffer;
  std::deque<nlohmann::json> _pushes;
  int _cid = 0;
};
