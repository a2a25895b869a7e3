#include "net/HttpSession.h"

#include <boost/asio/dispatch.hpp>
#include <iostream>

#include "Protocol.h"

namespace Server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

HttpSession::HttpSession(net::ip::tcp::socket&& socket, std::shared_ptr<const Handlers> handlers, Scheduler& clock)
    : _stream(std::move(socket)), _handlers(std::move(handlers)), _clock(clock) {
  beast::error_code ec;
  const auto peer = _stream.socket().remote_endpoint(ec);
  if (!ec) _peerAddress = peer.address().to_string();
}

void HttpSession::Run() {
  net::dispatch(_stream.get_executor(), beast::bind_front_handler(&HttpSession::Read, shared_from_this()));
}

void HttpSession::Read() {
  _parser.emplace();
  _parser->body_limit(_handlers->bodyLimit);
  _stream.expires_after(std::chrono::seconds(30));
  http::async_read(_stream, _buffer, *_parser, beast::bind_front_handler(&HttpSession::OnRead, shared_from_this()));
}

void HttpSession::OnRead(beast::error_code ec, std::size_t) {
  if (ec) {
    // A malformed or oversized request gets an answer; a closed or idle connection just ends.
    if (ec != http::error::end_of_stream && ec.category() == http::make_error_code(http::error::body_limit).category()) {
      HttpRequest request;
      request.version(11);
      request.keep_alive(false);
      Write(ErrorResponse(request, http::status::bad_request, 3, "malformed or too large request"));
      return;
    }
    beast::error_code ignored;
    _stream.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    return;
  }
  HttpRequest request = _parser->release();
  const std::string_view path = TargetPath(TargetOf(request));
  if (path == Protocol::kSocketPath) {
    if (!beast::websocket::is_upgrade(request)) {
      Write(ErrorResponse(request, http::status::bad_request, 3, "a WebSocket upgrade is needed"));
      return;
    }
    auto token = QueryParameters(TargetQuery(TargetOf(request)))["token"];
    auto userId = _handlers->socketUser(token);
    if (!userId) {
      Write(ErrorResponse(request, http::status::unauthorized, 16, "token invalid or expired"));
      return;
    }
    std::make_shared<WebSocketSession>(std::move(_stream), *userId, _handlers->socketHooks, _handlers->socketIdleTimeout,
                                       _clock)
        ->Accept(std::move(request));
    return;
  }
  HttpResponse response;
  try {
    response = _handlers->web(request, _peerAddress);
  } catch (const std::exception& e) {
    std::cerr << "request " << path << " failed: " << e.what() << std::endl;
    response = ErrorResponse(request, http::status::internal_server_error, 13, "internal error");
  }
  Write(std::move(response));
}

void HttpSession::Write(HttpResponse response) {
  _response = std::make_shared<HttpResponse>(std::move(response));
  const bool close = _response->need_eof();
  http::async_write(_stream, *_response, beast::bind_front_handler(&HttpSession::OnWrite, shared_from_this(), close));
}

void HttpSession::OnWrite(bool close, beast::error_code ec, std::size_t) {
  if (ec) return;
  if (close) {
    beast::error_code ignored;
    _stream.socket().shutdown(net::ip::tcp::socket::shutdown_send, ignored);
    return;
  }
  _response.reset();
  Read();
}

}  // namespace Server
