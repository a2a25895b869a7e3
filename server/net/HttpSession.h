#pragma once
// One HTTP connection: device authentication, the socket upgrade (token checked before it) and
// the web services, with keep-alive.
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <functional>
#include <memory>
#include <optional>

#include "core/Scheduler.h"
#include "net/ConnectionLimits.h"
#include "net/WebSocketSession.h"
#include "web/HttpTypes.h"

namespace Server {

class HttpSession : public std::enable_shared_from_this<HttpSession> {
 public:
  struct Handlers {
    // Every plain request, with the address of the peer it came from.
    std::function<HttpResponse(const HttpRequest&, const std::string& peerAddress)> web;
    // The user of a socket token, or nothing to refuse the upgrade.
    std::function<std::optional<std::string>(const std::string& token)> socketUser;
    WebSocketSession::Hooks socketHooks;
    // Runs on the header alone; unset: every body gets the small limit.
    std::function<HttpAdmission(const HttpRequest& header)> admit;
    double socketIdleTimeout = 60;
    // The request budgets of the sockets; none: no limit.
    std::shared_ptr<RequestBudgets> budgets;
  };

  // `clock`: the timers of the socket's network thread. `ticket`: the connection's places under
  // the connection caps, kept while it is open.
  HttpSession(boost::asio::ip::tcp::socket&& socket, std::shared_ptr<const Handlers> handlers, Scheduler& clock,
              ConnectionLimits::Ticket ticket = {});
  void Run();

 private:
  void Read();
  void OnHeader(boost::beast::error_code ec, std::size_t bytes);
  void OnRead(boost::beast::error_code ec, std::size_t bytes);
  void Refuse(HttpResponse response);
  void Drain(std::size_t drained);
  void Write(HttpResponse response);
  void OnWrite(bool close, boost::beast::error_code ec, std::size_t bytes);

  boost::beast::tcp_stream _stream;
  boost::beast::flat_buffer _buffer;
  std::shared_ptr<const Handlers> _handlers;
  std::optional<boost::beast::http::request_parser<boost::beast::http::string_body>> _parser;
  std::shared_ptr<HttpResponse> _response;
  std::string _peerAddress;
  Scheduler& _clock;
  ConnectionLimits::Ticket _ticket;
};

}  // namespace Server
