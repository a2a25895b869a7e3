#include "net/WebSocketSession.h"

#include <boost/asio/dispatch.hpp>
#include <boost/asio/post.hpp>

#include <iostream>

#include "Envelope.h"
#include "Protocol.h"
#include "WireStrict.h"
#include "core/Crypto.h"

namespace Server {

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;

WebSocketSession::WebSocketSession(beast::tcp_stream&& stream, std::string userId, Hooks hooks,
                                   double idleTimeoutSeconds, Scheduler& clock, ConnectionLimits::Ticket ticket,
                                   std::shared_ptr<RequestBudgets> budgets)
    : _ws(std::move(stream)),
      _userId(std::move(userId)),
      _sessionId(Crypto::RandomUuid()),
      _hooks(std::move(hooks)),
      _idleTimeout(idleTimeoutSeconds),
      _clock(clock),
      _ticket(std::move(ticket)),
      _budgets(std::move(budgets)) {
  if (_budgets) {
    _socketBudget = _budgets->ForSocket();
    _accountBudget = _budgets->ForAccount(_userId);
  }
}

void WebSocketSession::Accept(HttpRequest request) {
  beast::get_lowest_layer(_ws).expires_never();
  websocket::stream_base::timeout timeout{};
  timeout.handshake_timeout = std::chrono::seconds(30);
  // The client pings; a socket silent for the idle time (pings and pongs count) is closed. Beast's
  // own idle timer restarts only when a read starts, so a socket sending nothing but pings would
  // time out under it: the session keeps the time itself.
  timeout.idle_timeout = websocket::stream_base::none();
  timeout.keep_alive_pings = false;
  _ws.set_option(timeout);
  // Runs inside a read this session started, which holds it alive.
  _ws.control_callback([this](websocket::frame_type kind, beast::string_view) {
    if (kind != websocket::frame_type::close) Active();
  });
  _ws.read_message_max(kMaxFrameBytes);
  _ws.text(true);
  _ws.async_accept(request, beast::bind_front_handler(&WebSocketSession::OnAccept, shared_from_this()));
}

void WebSocketSession::OnAccept(beast::error_code ec) {
  if (ec) {
    _finished = true;
    return;
  }
  _accepted = true;
  Active();
  WatchIdle(_idleTimeout);
  _hooks.connected(shared_from_this());
  Read();
}

void WebSocketSession::Read() {
  _ws.async_read(_buffer, beast::bind_front_handler(&WebSocketSession::OnRead, shared_from_this()));
}

void WebSocketSession::OnRead(beast::error_code ec, std::size_t) {
  if (ec) {
    Finish();
    return;
  }
  Active();
  std::string text = beast::buffers_to_string(_buffer.data());
  _buffer.consume(_buffer.size());
  if (!WithinBudget()) {
    RefuseOverBudget(text);
    return;
  }
  ++_unanswered;
  ++_framesPassed;
  _hooks.message(shared_from_this(), std::move(text));
  if (_unanswered < kMaxUnansweredFrames)
    Read();
  else
    _readPaused = true;
}

void WebSocketSession::Handled() {
  net::post(_ws.get_executor(), [self = shared_from_this()] {
    --self->_unanswered;
    if (!self->_readPaused || self->_closing || self->_finished) return;
    self->_readPaused = false;
    self->Read();
  });
}

bool WebSocketSession::WithinBudget() {
  if (!_budgets) return true;
  const double now = _budgets->Now();
  // Both are taken, so a refused socket does not spare its account's budget either.
  const bool socketOk = _socketBudget->Take(now);
  const bool accountOk = _accountBudget->Take(now);
  return socketOk && accountOk;
}

void WebSocketSession::RefuseOverBudget(const std::string& text) {
  std::optional<std::string> cid;
  if (auto envelope = Wire::Strict::ParseObject(text)) {
    if (auto it = envelope->find(Protocol::kCid); it != envelope->end() && it->is_string() && it->get_ref<const std::string&>().size() <= 32)
      cid = it->get<std::string>();
  }
  // A flooder opening socket after socket is refused at each one's first frame: logged once, when
  // it first runs dry.
  if (_framesPassed > 0) std::cerr << "socket of " << _userId << " closed: over its request budget" << std::endl;
  // No close handshake: waiting for a flooder's close frame would mean reading its flood. The
  // socket is dropped once the error has been written.
  _dropAfterWrites = true;
  Send(Wire::EnvelopeText(Protocol::kError, Wire::ErrorAnswer{Protocol::kTooManyRequests, "too many requests"}.Write(), cid));
}

void WebSocketSession::Drop() {
  beast::error_code ignored;
  beast::get_lowest_layer(_ws).socket().shutdown(net::ip::tcp::socket::shutdown_both, ignored);
  beast::get_lowest_layer(_ws).socket().close(ignored);
  Finish();
}

void WebSocketSession::Send(std::string text) {
  {
    std::lock_guard lock(_outboxMutex);
    _outbox.push_back(std::move(text));
    // More than one: the flush posted for the first is still to come and takes this one too.
    if (_outbox.size() > 1) return;
  }
  net::post(_ws.get_executor(), [self = shared_from_this()] { self->Flush(); });
}

void WebSocketSession::Flush() {
  std::vector<std::string> frames;
  {
    std::lock_guard lock(_outboxMutex);
    frames.swap(_outbox);
  }
  if (_closing || _finished) return;
  const bool writing = !_queue.empty();
  for (auto& text : frames) {
    if (_queue.size() >= kMaxQueuedFrames) {
      // A reader this far behind is gone in all but name; dropping frames would corrupt its state.
      Close();
      return;
    }
    _queue.push_back(std::move(text));
  }
  if (!writing && !_queue.empty()) Write();
}

void WebSocketSession::Write() {
  _ws.async_write(net::buffer(_queue.front()), beast::bind_front_handler(&WebSocketSession::OnWrite, shared_from_this()));
}

void WebSocketSession::OnWrite(beast::error_code ec, std::size_t) {
  if (ec) {
    Finish();
    return;
  }
  _queue.pop_front();
  if (!_queue.empty())
    Write();
  else if (_dropAfterWrites)
    Drop();
}

void WebSocketSession::Close() {
  net::post(_ws.get_executor(), [self = shared_from_this()] {
    if (self->_closing || !self->_accepted) return;
    self->_closing = true;
    self->_ws.async_close(websocket::close_code::normal, [self](beast::error_code) { self->Finish(); });
  });
}

void WebSocketSession::WatchIdle(double seconds) {
  _idleTimer = _clock.After(seconds, [weak = weak_from_this()] {
    auto self = weak.lock();
    if (!self || self->_finished) return;
    self->_idleTimer.reset();
    const double silent = self->_clock.Now() - self->_lastActive;
    if (silent < self->_idleTimeout) {
      self->WatchIdle(self->_idleTimeout - silent);
      return;
    }
    // Silent too long: dropped without a close handshake, which a gone peer would not answer.
    self->Drop();
  });
}

void WebSocketSession::Finish() {
  if (_idleTimer) _clock.Cancel(*_idleTimer);
  _idleTimer.reset();
  if (_finished.exchange(true)) return;
  if (_accepted) _hooks.closed(shared_from_this());
  beast::error_code ignored;
  beast::get_lowest_layer(_ws).socket().close(ignored);
}

}  // namespace Server
