#include "net/HttpSession.h"

#include <boost/asio/dispatch.hpp>
#include <array>
#include <iostream>
#include <limits>

#include "Protocol.h"

namespace Server {

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;

HttpSession::HttpSession(net::ip::tcp::socket&& socket, std::shared_ptr<const Handlers> handlers, Scheduler& clock,
                         ConnectionLimits::Ticket ticket)
    : _stream(std::move(socket)), _handlers(std::move(handlers)), _clock(clock), _ticket(std::move(ticket)) {
  beast::error_code ec;
  const auto peer = _stream.socket().remote_endpoint(ec);
  if (!ec) _peerAddress = peer.address().to_string();
}

void HttpSession::Run() {
  net::dispatch(_stream.get_executor(), beast::bind_front_handler(&HttpSession::Read, shared_from_this()));
}

void HttpSession::Read() {
  _parser.emplace();
  // The body's limit is set once the header is in; a declared length is checked against it then.
  _parser->body_limit(std::numeric_limits<std::uint64_t>::max());
  _stream.expires_after(std::chrono::seconds(30));
  // The header first: who asks and for what decides how much body, if any, is read at all.
  http::async_read_header(_stream, _buffer, *_parser,
                          beast::bind_front_handler(&HttpSession::OnHeader, shared_from_this()));
}

namespace {
// A malformed or oversized request gets an answer; a closed or idle connection just ends.
std::optional<HttpResponse> AnswerToReadError(beast::error_code ec) {
  if (ec == http::error::end_of_stream || ec.category() != http::make_error_code(http::error::body_limit).category())
    return std::nullopt;
  HttpRequest request;
  request.version(11);
  if (ec == http::error::body_limit) return ErrorResponse(request, http::status::payload_too_large, 3, "too large");
  return ErrorResponse(request, http::status::bad_request, 3, "malformed or too large request");
}
}  // namespace

void HttpSession::OnHeader(beast::error_code ec, std::size_t) {
  if (!ec) {
    HttpAdmission admission = _handlers->admit ? _handlers->admit(_parser->get()) : HttpAdmission{};
    if (admission.refusal) {
      Refuse(std::move(*admission.refusal));
      return;
    }
    if (_parser->content_length().value_or(0) > admission.bodyLimit) {
      Refuse(ErrorResponse(_parser->get(), http::status::payload_too_large, 3, "too large"));
      return;
    }
    // A chunked body is counted as it comes.
    _parser->body_limit(admission.bodyLimit);
    http::async_read(_stream, _buffer, *_parser, beast::bind_front_handler(&HttpSession::OnRead, shared_from_this()));
    return;
  }
  OnRead(ec, 0);
}

void HttpSession::Refuse(HttpResponse response) {
  // What is left of the request is never read, so the connection cannot carry another one.
  response.keep_alive(false);
  Write(std::move(response));
}

void HttpSession::OnRead(beast::error_code ec, std::size_t) {
  if (ec) {
    if (auto answer = AnswerToReadError(ec)) {
      Refuse(std::move(*answer));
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
    auto token = QueryParameters(TargetQuery(TargetOf(request)))[std::string(Protocol::kSocketToken)];
    auto userId = _handlers->socketUser(token);
    if (!userId) {
      Write(ErrorResponse(request, http::status::unauthorized, 16, "token invalid or expired"));
      return;
    }
    _ticket.Authenticated();
    std::make_shared<WebSocketSession>(std::move(_stream), *userId, _handlers->socketHooks, _handlers->socketIdleTimeout,
                                       _clock, std::move(_ticket), _handlers->budgets)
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
    Drain(0);
    return;
  }
  _response.reset();
  Read();
}

void HttpSession::Drain(std::size_t drained) {
  // Closing with unread bytes resets the connection, and the peer may lose the answer with it:
  // what the peer still sends is read and dropped, for a short while and up to a bound.
  constexpr std::size_t kMaxDrain = 1024 * 1024;
  if (drained == 0) _stream.expires_after(std::chrono::seconds(5));
  auto scrap = std::make_shared<std::array<char, 4096>>();
  _stream.async_read_some(net::buffer(*scrap), [self = shared_from_this(), scrap, drained](beast::error_code ec,
                                                                                            std::size_t bytes) {
    if (!ec && drained + bytes < kMaxDrain) self->Drain(drained + bytes);
  });
}

}  // namespace Server
