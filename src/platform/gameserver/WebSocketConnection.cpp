#include "platform/gameserver/WebSocketConnection.h"

#include <chrono>
#include <deque>

#include <boost/asio/ip/tcp.hpp>
#include <boost/asio/ssl/stream.hpp>
#include <boost/asio/steady_timer.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/ssl.hpp>
#include <boost/beast/websocket.hpp>
#include <boost/beast/websocket/ssl.hpp>

#include "platform/gameserver/EnvelopeSocket.h"
#include "platform/gameserver/GameServerLog.h"
#include "platform/gameserver/Socket.h"
#include "platform/gameserver/TlsContext.h"

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using boost::system::error_code;

namespace {

// Tls picks the stream type at compile time, so the plain and the TLS connection share the code
// below and differ just where `if constexpr` tests it. Create it through make_shared:
// shared_from_this needs an owning shared_ptr.
template <bool Tls>
class BasicConnection : public WebSocketConnection, public std::enable_shared_from_this<BasicConnection<Tls>> {
  using Next = std::conditional_t<Tls, beast::ssl_stream<beast::tcp_stream>, beast::tcp_stream>;

 public:
  BasicConnection(asio::io_context& context, Endpoint endpoint, Callbacks callbacks,
                  std::shared_ptr<asio::ssl::context> tls)
      : _endpoint(std::move(endpoint)),
        _callbacks(std::move(callbacks)),
        _tls(std::move(tls)),
        _resolver(context),
        _ws(MakeStream(context)),
        _connectTimer(context),
        _pingTimer(context) {}

  // One timer covers resolve, connect, TLS and upgrade together, so a slow step leaves less time
  // for the later ones. A timeout of 0 or -3 becomes 1 second.
  void Start(std::string target, int timeoutSeconds) override {
    _target = std::move(target);
    auto self = this->shared_from_this();
    _connectTimer.expires_after(std::chrono::seconds(std::max(1, timeoutSeconds)));
    _connectTimer.async_wait([self](error_code ec) {
      // Cancelling sets ec, but a timer that had already expired may have its handler queued with
      // no error; the two flags catch that case.
      if (ec || self->_open || self->_finished) return;
      self->Fail(Error{"connect timed out", 0});
    });
    _resolver.async_resolve(_endpoint.host, std::to_string(_endpoint.port),
                            [self](error_code ec, tcp::resolver::results_type results) {
                              if (ec) return self->Fail(Error{"cannot resolve the server: " + ec.message(), 0});
                              self->OnResolved(results);
                            });
  }

  // Text sent before the upgrade completes, or after Close, is dropped without an error.
  void Write(std::string text) override {
    if (_finished || !_open || _closing) return;
    _queue.push_back({Item::Kind::Text, std::move(text)});
    // A size of 1 means the queue was empty and no write is running. With 2 or more, the handler
    // of the running write gets to this item, which keeps writes from overlapping as Beast
    // requires.
    if (_queue.size() == 1) WriteNext();
  }

  // Before the upgrade there is no WebSocket to close, so the attempt fails at once with wasOpen
  // false. Afterwards _closing refuses new text and pings, while items already queued still go out
  // ahead of the close frame.
  void Close() override {
    if (_finished || _closing) return;
    if (!_open) return Fail(Error{"socket closed", 0});
    _closing = true;
    _queue.push_back({Item::Kind::Close, {}});
    if (_queue.size() == 1) WriteNext();
  }

  void Abort(const Error& reason) override { Fail(reason); }

 private:
  struct Item {
    enum class Kind { Text, Ping, Close } kind;
    std::string text;
  };

  // Runs in the constructor's initialiser list and dereferences _tls, so _tls must stay declared
  // before _ws.
  websocket::stream<Next> MakeStream(asio::io_context& context) {
    if constexpr (Tls) return websocket::stream<Next>(context, *_tls);
    else return websocket::stream<Next>(context);
  }

  void OnResolved(const tcp::resolver::results_type& results) {
    // A timeout or Abort can finish the connection while a successful handler is already queued,
    // so a step may arrive here without an error. TlsHandshake, Upgrade and OnOpen begin with the
    // same check.
    if (_finished) return;
    auto self = this->shared_from_this();
    beast::get_lowest_layer(_ws).async_connect(results, [self](error_code ec, const tcp::endpoint&) {
      if (ec) return self->Fail(Error{"cannot reach the server: " + ec.message(), 0});
      if constexpr (Tls) self->TlsHandshake();
      else self->Upgrade();
    });
  }

  void TlsHandshake() {
    if (_finished) return;
    // Must come before the handshake, because the server name travels in the client's first
    // message and the host name check runs during it.
    if (!TlsContext::Prepare(_ws.next_layer(), _endpoint.host)) return Fail(Error{"cannot set the TLS server name", 0});
    auto self = this->shared_from_this();
    _ws.next_layer().async_handshake(asio::ssl::stream_base::client, [self](error_code ec) {
      if (ec) return self->Fail(Error{"TLS handshake failed: " + ec.message(), 0});
      self->Upgrade();
    });
  }

  void Upgrade() {
    if (_finished) return;
    _ws.set_option(websocket::stream_base::decorator(
        [](websocket::request_type& req) { req.set(beast::http::field::user_agent, "zarvento"); }));
    // Our own loop enforces the frame limit, so an oversized frame is dropped, not fatal.
    _ws.read_message_max(0);
    auto self = this->shared_from_this();
    _ws.async_handshake(_upgradeResponse, _endpoint.HostHeader(), _target, [self](error_code ec) {
      if (ec) {
        // A server that answers 403 gives an Error with code 403. A 101 answer that still fails
        // the handshake checks falls through to the general text with code 0.
        auto status = self->_upgradeResponse.result_int();
        if (status != 0 && status != 101)
          return self->Fail(Error{"the server refused the socket (HTTP " + std::to_string(status) + ")",
                                  static_cast<int>(status)});
        return self->Fail(Error{"socket upgrade failed: " + ec.message(), 0});
      }
      self->OnOpen();
    });
  }

  void OnOpen() {
    if (_finished) return;
    // Set before onOpen runs, so that a Write made inside that callback is queued instead of
    // dropped.
    _open = true;
    _connectTimer.cancel();
    // The close handshake must not hang on a dead peer.
    websocket::stream_base::timeout timeouts{std::chrono::seconds(5), websocket::stream_base::none(), false};
    _ws.set_option(timeouts);
    if (_callbacks.onOpen) _callbacks.onOpen();
    SchedulePing();
    ReadNext();
  }

  // Arms a one-shot timer that rearms itself after queueing a ping. Pings share the queue with
  // text because Beast allows one ping or close operation at a time, and the chain stops once
  // closing or finished.
  void SchedulePing() {
    auto self = this->shared_from_this();
    _pingTimer.expires_after(Socket::PingInterval());
    _pingTimer.async_wait([self](error_code ec) {
      if (ec || self->_finished || self->_closing) return;
      self->_queue.push_back({Item::Kind::Ping, {}});
      if (self->_queue.size() == 1) self->WriteNext();
      self->SchedulePing();
    });
  }

  // Keeps one read outstanding: the handler deals with the new bytes, then asks for more. Reading
  // in pieces lets OnReadSome check the size before a message is complete.
  void ReadNext() {
    auto self = this->shared_from_this();
    _ws.async_read_some(_buffer, kReadChunk, [self](error_code ec, std::size_t) {
      if (ec) return self->OnReadError(ec);
      self->OnReadSome();
      if (!self->_finished) self->ReadNext();
    });
  }

  // Collects pieces until the message is done, then hands it to onFrame. If the second of three
  // pieces passes the limit, it is logged and thrown away, the third is thrown away silently, and
  // the end of the message clears _discarding for the next one. A message of exactly the limit is
  // delivered.
  void OnReadSome() {
    if (_discarding) {
      _buffer.consume(_buffer.size());
    } else if (_buffer.size() > EnvelopeSocket::kMaxFrameBytes) {
      GameServerLog::Write("Dropped a frame larger than " + std::to_string(EnvelopeSocket::kMaxFrameBytes) + " bytes");
      _discarding = true;
      _buffer.consume(_buffer.size());
    }
    if (!_ws.is_message_done()) return;
    if (!_discarding) {
      auto data = _buffer.cdata();
      // flat_buffer keeps its bytes contiguous, so one view covers the message. The view is valid
      // just during onFrame, since the buffer is consumed right after.
      std::string_view text(static_cast<const char*>(data.data()), data.size());
      if (_callbacks.onFrame) _callbacks.onFrame(text);
    }
    _buffer.consume(_buffer.size());
    _discarding = false;
  }

  void OnReadError(error_code ec) {
    if (_closing) return;  // our close handshake ends the read; its handler reports the end
    if (ec == websocket::error::closed) return Finish(Error{"connection closed by the server", 0});
    Fail(Error{"connection lost: " + ec.message(), 0});
  }

  // Starts the write for the front item and leaves it in the queue, so that a non-empty queue
  // means a write is running. The done handler pops it and calls back here for the next.
  void WriteNext() {
    if (_queue.empty() || _finished) return;
    auto self = this->shared_from_this();
    auto done = [self](error_code ec, std::size_t = 0) {
      if (self->_finished) return;
      if (ec) return self->Fail(Error{"cannot send to the server: " + ec.message(), 0});
      self->_queue.pop_front();
      self->WriteNext();
    };
    Item& item = _queue.front();
    switch (item.kind) {
      case Item::Kind::Text:
        _ws.text(true);
        // async_write reads from item.text without copying it. A deque's push_back leaves
        // references to existing elements valid, so text queued meanwhile does not move these
        // bytes.
        _ws.async_write(asio::buffer(item.text), done);
        break;
      case Item::Kind::Ping:
        _ws.async_ping({}, [done](error_code ec) { done(ec); });
        break;
      case Item::Kind::Close:
        _ws.async_close(websocket::close_code::normal, [self](error_code ec) {
          // The closed code is how Beast reports a completed close handshake; with another error
          // the socket is closed by force. Both ways end in Finish, which also empties the queue.
          if (ec && ec != websocket::error::closed) self->GiveUp();
          self->Finish(Error{"socket closed", 0});
        });
        break;
    }
  }

  // Closing the TCP socket makes the operations pending on it complete with an error. A close
  // error is ignored because the connection is being dropped anyway.
  void GiveUp() {
    error_code ignored;
    beast::get_lowest_layer(_ws).socket().close(ignored);
  }

  void Fail(const Error& reason) {
    if (_finished) return;
    GiveUp();
    Finish(reason);
  }

  // Reports the end once and releases the timers; pending handlers then end with aborted.
  void Finish(const Error& reason) {
    if (_finished) return;
    _finished = true;
    _connectTimer.cancel();
    _pingTimer.cancel();
    _resolver.cancel();
    _queue.clear();
    bool wasOpen = _open;
    _open = false;
    // Moved to a local first, so it survives the reset that releases whatever the callbacks
    // captured. It runs last, when the state already reads as finished.
    auto onClosed = std::move(_callbacks.onClosed);
    _callbacks = {};
    if (onClosed) onClosed(reason, wasOpen);
  }

  static constexpr std::size_t kReadChunk = 64 * 1024;

  Endpoint _endpoint;
  Callbacks _callbacks;
  std::shared_ptr<asio::ssl::context> _tls;  // outlives the stream that uses it
  tcp::resolver _resolver;
  websocket::stream<Next> _ws;
  asio::steady_timer _connectTimer;
  asio::steady_timer _pingTimer;
  websocket::response_type _upgradeResponse;
  beast::flat_buffer _buffer;
  std::deque<Item> _queue;
  std::string _target;
  bool _open = false;
  bool _closing = false;
  bool _finished = false;
  bool _discarding = false;
};

// Lets Make return a connection even when TLS setup failed, so the caller handles that error in
// onClosed like a failed attempt.
class FailedConnection : public WebSocketConnection, public std::enable_shared_from_this<FailedConnection> {
 public:
  FailedConnection(asio::io_context& context, Callbacks callbacks, Error error)
      : _context(context), _callbacks(std::move(callbacks)), _error(std::move(error)) {}
  void Start(std::string, int) override {
    auto self = shared_from_this();
    // Posted rather than called, so onClosed does not run inside Start. If Close or Abort came
    // first, the callback is already gone and this does nothing.
    asio::post(_context, [self] { self->Abort(self->_error); });
  }
  void Write(std::string) override {}
  void Close() override { Abort(_error); }
  void Abort(const Error& reason) override {
    auto onClosed = std::move(_callbacks.onClosed);
    _callbacks = {};
    if (onClosed) onClosed(reason, false);
  }

 private:
  asio::io_context& _context;
  Callbacks _callbacks;
  Error _error;
};

}  // namespace

std::shared_ptr<WebSocketConnection> WebSocketConnection::Make(asio::io_context& context, const Endpoint& endpoint,
                                                               Callbacks callbacks) {
  if (!endpoint.UsesTls())
    return std::make_shared<BasicConnection<false>>(context, endpoint, std::move(callbacks), nullptr);
  auto tls = TlsContext::Make(endpoint);
  if (!tls) return std::make_shared<FailedConnection>(context, std::move(callbacks), tls.error());
  return std::make_shared<BasicConnection<true>>(context, endpoint, std::move(callbacks), tls.value());
}
