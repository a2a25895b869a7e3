/*
 * Runs one HTTP request per connection on the network thread and reports a single result through a
 * callback. Run picks the plain or the TLS form of Exchange, which then goes through resolve,
 * connect, handshake, send and read, each step started by the handler of the one before. Any
 * failure on the way jumps to Finish, which closes the socket and calls back. No one else owns the
 * exchange: the shared pointer held by the pending handler keeps it alive.
 */
#include "platform/gameserver/HttpExchange.h"

#include <chrono>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>
#include <boost/beast/ssl.hpp>

#include "platform/gameserver/HttpAnswerReader.h"
#include "platform/gameserver/NetworkThread.h"
#include "platform/gameserver/TlsContext.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace http = beast::http;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

template <bool Tls>
class Exchange : public std::enable_shared_from_this<Exchange<Tls>> {
  using Stream = std::conditional_t<Tls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

 public:
  Exchange(asio::io_context& context, Endpoint endpoint, HttpExchange::Request request,
           std::function<void(Result<HttpResponse>)> done, std::shared_ptr<asio::ssl::context> tls)
      : _endpoint(std::move(endpoint)),
        _request(std::move(request)),
        _done(std::move(done)),
        _tls(std::move(tls)),
        _resolver(context),
        _stream(MakeStream(context)) {}

  void Start() {
    auto self = this->shared_from_this();
    // The tcp_stream's own deadline covers connect, handshake, write and read.
    beast::get_lowest_layer(_stream).expires_after(std::chrono::seconds(std::max(1, _request.timeoutSeconds)));
    // The host goes in without brackets, as Endpoint stores it; an IPv6 literal gets them only in
    // the Host header.
    _resolver.async_resolve(_endpoint.host, std::to_string(_endpoint.port),
                            [self](error_code ec, tcp::resolver::results_type results) {
                              if (ec) return self->Finish(Error{"cannot resolve the server: " + ec.message(), 0});
                              beast::get_lowest_layer(self->_stream)
                                  .async_connect(results, [self](error_code ec2, const tcp::endpoint&) {
                                    if (ec2) return self->Finish(Error{"cannot reach the server: " + ec2.message(), 0});
                                    self->Handshake();
                                  });
                            });
  }

 private:
  Stream MakeStream(asio::io_context& context) {
    // Reads _tls while the constructor is still initializing members, so _tls must stay declared
    // before _stream.
    if constexpr (Tls) return Stream(context, *_tls);
    else return Stream(context);
  }

  void Handshake() {
    if constexpr (Tls) {
      // Has to come before the handshake, which is when the server name is sent.
      if (!TlsContext::Prepare(_stream, _endpoint.host)) return Finish(Error{"cannot set the TLS server name", 0});
      auto self = this->shared_from_this();
      _stream.async_handshake(asio::ssl::stream_base::client, [self](error_code ec) {
        if (ec) return self->Finish(Error{"TLS handshake failed: " + ec.message(), 0});
        self->Send();
      });
    } else {
      Send();
    }
  }

  void Send() {
    _httpRequest.method_string(_request.method);
    _httpRequest.target(_request.target);
    _httpRequest.version(11);
    _httpRequest.set(http::field::host, _endpoint.HostHeader());
    _httpRequest.set(http::field::user_agent, "zarvento");
    if (!_request.authorization.empty()) _httpRequest.set(http::field::authorization, _request.authorization);
    if (!_request.contentType.empty()) _httpRequest.set(http::field::content_type, _request.contentType);
    _httpRequest.body() = _request.body;
    // Sets the length header from the body, so it must follow the body assignment.
    _httpRequest.prepare_payload();
    auto self = this->shared_from_this();
    // The write refers to _httpRequest until it ends, which is why the request is a member and not
    // a local.
    http::async_write(_stream, _httpRequest, [self](error_code ec, std::size_t) {
      if (ec) return self->Finish(Error{"cannot send the request: " + ec.message(), 0});
      self->_answer.AsyncRead(self->_stream, [self](Result<HttpResponse> answer) { self->Finish(std::move(answer)); });
    });
  }

  void Finish(Result<HttpResponse> result) {
    // An empty _done marks the exchange as finished, so a second call does nothing.
    if (!_done) return;
    auto done = std::move(_done);
    // A moved-from std::function may still hold a target, so it is cleared explicitly for the
    // check above.
    _done = nullptr;
    error_code ignored;
    beast::get_lowest_layer(_stream).socket().close(ignored);
    done(std::move(result));
  }

  Endpoint _endpoint;
  HttpExchange::Request _request;
  std::function<void(Result<HttpResponse>)> _done;
  std::shared_ptr<asio::ssl::context> _tls;
  tcp::resolver _resolver;
  Stream _stream;
  http::request<http::string_body> _httpRequest;
  HttpAnswerReader _answer;
};

}  // namespace

void HttpExchange::Run(const Endpoint& endpoint, Request request, std::function<void(Result<HttpResponse>)> done) {
  auto& context = NetworkThread::Instance().Context();
  // The endpoint is copied into the task because the caller's reference may be gone when it runs.
  // The callback runs on the network thread too, so a caller that needs the main loop must switch
  // over itself.
  asio::post(context, [&context, endpoint, request = std::move(request), done = std::move(done)]() mutable {
    if (!endpoint.UsesTls()) {
      std::make_shared<Exchange<false>>(context, endpoint, std::move(request), std::move(done), nullptr)->Start();
      return;
    }
    auto tls = TlsContext::Make(endpoint);
    // Without a TLS context no exchange is created; the error goes straight to the callback, with
    // no fallback to plain TCP.
    if (!tls) return done(tls.error());
    std::make_shared<Exchange<true>>(context, endpoint, std::move(request), std::move(done), tls.value())->Start();
  });
}
