/*
 * Carries calls from the main loop to the network thread and connection reports back. Connect,
 * Close and Send post their work to the network thread, where the connection and the waiting
 * promises are touched; only the atomic _state is also read directly by callers. Posted work and
 * connection callbacks hold weak pointers, so neither keeps a dropped socket alive. OnOpen and
 * OnClosed settle the state, raise the events and complete the promises.
 */
#include "platform/gameserver/Socket.h"

#include <boost/asio/post.hpp>

#include "Protocol.h"
#include "platform/gameserver/NetworkThread.h"
#include "platform/gameserver/WebSocketConnection.h"

using nlohmann::json;

namespace {
// Percent-encodes byte by byte: '&' is 0x26, so its high half 2 and low half 6 give "%26". The
// loop variable is unsigned because a negative char would be invalid for isalnum and as an index
// into hex.
std::string UrlEncode(const std::string& text) {
  static const char* hex = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (std::isalnum(c) || c == '-' || c == '_' || c == '.' || c == '~') {
      out += static_cast<char>(c);
    } else {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    }
  }
  return out;
}
}  // namespace

Socket::Socket(Endpoint endpoint) : _endpoint(std::move(endpoint)) {}

Socket::~Socket() {
  // No handler holds this object any more; the connection may still be open.
  if (auto connection = std::move(_connection))
    boost::asio::post(NetworkThread::Instance().Context(), [connection] { connection->Close(); });
  FailPending(Error{"socket destroyed", 0});
  for (auto& p : _closePromises) CompleteOnMainLoop(p, Result<Unit>(Unit{}));
  if (_connectPromise) CompleteOnMainLoop(*_connectPromise, Result<Unit>(Error{"socket destroyed", 0}));
}

Future<Unit> Socket::Connect(const Session& session, bool appearOnline, int timeoutSeconds) {
  State expected = State::Closed;
  // Claims the attempt before anything is posted, so a second Connect is refused even if the
  // network thread has not started yet. On failure the exchange writes the actual state into
  // expected, which selects the message.
  if (!_state.compare_exchange_strong(expected, State::Connecting)) {
    const char* why = expected == State::Connected ? "socket is already connected" : "socket is already connecting";
    return MakeReadyFuture<Unit>(Error{why, 0});
  }
  Promise<Unit> promise;
  std::string target(Protocol::kSocketPath);
  target.append("?").append(Protocol::kSocketToken).append("=").append(UrlEncode(session.Token()));
  target.append("&").append(Protocol::kSocketStatus).append(appearOnline ? "=true" : "=false");
  std::weak_ptr<Socket> weak = weak_from_this();
  boost::asio::post(NetworkThread::Instance().Context(), [weak, promise, target, timeoutSeconds] {
    auto self = weak.lock();
    if (!self) return CompleteOnMainLoop(promise, Result<Unit>(Error{"socket destroyed", 0}));
    // Stored before Start, so that OnOpen or OnClosed finds the promise to complete.
    self->_connectPromise = promise;
    WebSocketConnection::Callbacks callbacks;
    callbacks.onOpen = [weak] {
      if (auto s = weak.lock()) s->OnOpen();
    };
    callbacks.onFrame = [weak](std::string_view text) {
      if (auto s = weak.lock()) s->HandleFrame(text);
    };
    callbacks.onClosed = [weak](const Error& reason, bool wasOpen) {
      if (auto s = weak.lock()) s->OnClosed(reason, wasOpen);
    };
    self->_connection = WebSocketConnection::Make(NetworkThread::Instance().Context(), self->_endpoint, std::move(callbacks));
    self->_connection->Start(target, timeoutSeconds);
  });
  return promise.GetFuture();
}

void Socket::OnOpen() {
  // The state is set first so that a connected handler can already send. Emptying the promise slot
  // keeps a later OnClosed from completing it again.
  _state = State::Connected;
  RaiseConnected();
  if (_connectPromise) CompleteOnMainLoop(*std::exchange(_connectPromise, std::nullopt), Result<Unit>(Unit{}));
}

// Failed attempts and lost connections take the same path. The connect promise is still set only
// if the attempt never opened, and then it receives the reason. Callers of Close are answered
// last, after the closed event, and with success whatever the reason was.
void Socket::OnClosed(const Error& reason, bool) {
  _connection.reset();
  _state = State::Closed;
  FailPending(reason);
  if (_connectPromise) CompleteOnMainLoop(*std::exchange(_connectPromise, std::nullopt), Result<Unit>(reason));
  RaiseClosed();
  for (auto& p : std::exchange(_closePromises, {})) CompleteOnMainLoop(p, Result<Unit>(Unit{}));
}

Future<Unit> Socket::Close() {
  if (_state == State::Closed) return MakeReadyFuture<Unit>(Unit{});
  Promise<Unit> promise;
  std::weak_ptr<Socket> weak = weak_from_this();
  boost::asio::post(NetworkThread::Instance().Context(), [weak, promise] {
    auto self = weak.lock();
    // The connection may have ended between the check above and this handler; that counts as
    // closed.
    if (!self || !self->_connection) return CompleteOnMainLoop(promise, Result<Unit>(Unit{}));
    // Queued before closing, since OnClosed completes the whole list; several Close calls can wait
    // together.
    self->_closePromises.push_back(promise);
    self->_connection->Close();
  });
  return promise.GetFuture();
}

Future<json> Socket::Send(std::string_view key, json body, std::string_view answerKey, bool expectsAnswer) {
  if (_state != State::Connected) return MakeReadyFuture<json>(Error{"socket is not connected", 0});
  Promise<json> promise;
  std::weak_ptr<Socket> weak = weak_from_this();
  boost::asio::post(NetworkThread::Instance().Context(), [weak, promise, key = std::string(key), body = std::move(body),
                                                          answerKey = std::string(answerKey), expectsAnswer] {
    auto self = weak.lock();
    // Checked again because the socket can close or be destroyed while the call is queued.
    if (!self || !self->_connection || self->_state != State::Connected)
      return CompleteOnMainLoop(promise, Result<json>(Error{"socket is not connected", 0}));
    // Made pending before the write, so a close from then on fails the call. A call without an
    // answer gets an empty cid and completes once its text is handed to the connection.
    std::string cid = expectsAnswer ? self->AddPending(promise, answerKey) : std::string();
    self->_connection->Write(EnvelopeText(key, body, cid));
    if (!expectsAnswer) CompleteOnMainLoop(promise, Result<json>(json::object()));
  });
  return promise.GetFuture();
}
