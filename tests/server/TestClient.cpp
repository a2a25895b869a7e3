#include "TestClient.h"

#include <boost/asio/connect.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core/detail/base64.hpp>

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using nlohmann::json;

TestClient::HttpResult TestClient::Http(http::verb verb, const std::string& target, const std::string& body,
                                        const std::map<std::string, std::string>& headers) {
  beast::tcp_stream stream(_ioc);
  beast::error_code ec;
  stream.connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(_port)), ec);
  // A transport failure here or below comes back as status 0 with an empty body.
  if (ec) return {};
  http::request<http::string_body> request{verb, target, 11};
  request.set(http::field::host, "127.0.0.1");
  for (const auto& [name, value] : headers) request.set(name, value);
  request.body() = body;
  request.prepare_payload();
  http::write(stream, request, ec);
  if (ec) return {};
  beast::flat_buffer buffer;
  http::response_parser<http::string_body> parser;
  parser.body_limit(16 * 1024 * 1024);
  http::read(stream, buffer, parser, ec);
  if (ec) return {};
  return {static_cast<int>(parser.get().result_int()), parser.get().body()};
}

bool TestClient::Authenticate(const std::string& deviceId, const std::string& serverKey) {
  const std::string credentials = serverKey + ":";
  std::string encoded(beast::detail::base64::encoded_size(credentials.size()), '\0');
  encoded.resize(beast::detail::base64::encode(encoded.data(), credentials.data(), credentials.size()));
  auto result = Http(http::verb::post, "/v1/auth/device", json{{"id", deviceId}, {"create", true}, {"username", ""}}.dump(),
                     {{"Authorization", "Basic " + encoded}});
  if (result.status != 200) return false;
  auto answer = json::parse(result.body);
  token = answer["token"];
  userId = answer["user_id"];
  return true;
}

bool TestClient::Connect(const std::string& sessionToken) {
  _ws.emplace(_ioc);
  beast::error_code ec;
  beast::get_lowest_layer(*_ws).connect(
      tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(_port)), ec);
  if (ec) return false;
  beast::get_lowest_layer(*_ws).socket().set_option(tcp::no_delay(true), ec);
  _ws->handshake("127.0.0.1", "/v1/socket?token=" + sessionToken + "&status=false", ec);
  return !ec;
}

void TestClient::Close() {
  if (!_ws) return;
  beast::error_code ec;
  beast::get_lowest_layer(*_ws).socket().close(ec);
  _ws.reset();
}

// Needs an open _ws, which is not checked here; a failed write throws. The dumped text is a
// temporary that lives until the blocking write returns.
void TestClient::Send(const json& envelope) { _ws->write(net::buffer(envelope.dump())); }

std::optional<json> TestClient::Read(double seconds) {
  if (!_ws) return std::nullopt;
  std::optional<json> frame;
  bool done = false;
  _ws->async_read(_buffer, [&](beast::error_code ec, std::size_t) {
    done = true;
    if (ec) return;
    frame = json::parse(beast::buffers_to_string(_buffer.data()), nullptr, false);
    _buffer.consume(_buffer.size());
  });
  // A context that ran out of work stays stopped, and run_for would return at once without this.
  _ioc.restart();
  _ioc.run_for(std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::duration<double>(seconds)));
  // A timeout costs the connection: later reads return nothing until Connect is called again. The
  // second run lets the cancelled handler finish while `done` and `frame`, which it holds by
  // reference, still exist.
  if (!done) {
    Close();  // a read left pending would outlive this call
    _ioc.restart();
    _ioc.run_for(std::chrono::milliseconds(100));
    return std::nullopt;
  }
  return frame;
}

json TestClient::Call(json envelope) {
  const std::string cid = std::to_string(++_cid);
  envelope["cid"] = cid;
  Send(envelope);
  for (int i = 0; i < 10000; ++i) {
    auto frame = Read();
    if (!frame) return nullptr;
    // A frame without a cid counts as a push.
    if (frame->value("cid", "") == cid) return *frame;
    _pushes.push_back(std::move(*frame));
  }
  return nullptr;
}

std::optional<json> TestClient::NextPush(double seconds) {
  if (!_pushes.empty()) {
    json frame = std::move(_pushes.front());
    _pushes.pop_front();
    return frame;
  }
  return Read(seconds);
}

std::string TestClient::RpcPayload(const std::string& id, const json& payload) {
  json body = {{"id", id}};
  // The payload travels as JSON text inside a JSON string, so {"a":1} is sent as "{\"a\":1}"; a
  // null payload leaves the key out.
  if (!payload.is_null()) body["payload"] = payload.dump();
  auto answer = Call({{"rpc", body}});
  if (answer.is_null() || !answer.contains("rpc")) return {};
  return answer["rpc"]["payload"];
}
