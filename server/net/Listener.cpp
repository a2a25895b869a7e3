/*
 * Runs an accept loop with one accept outstanding at a time: Accept starts it, and OnAccept
 * handles the result and calls Accept again, at once or from a timer after an error. Listen has to
 * come before Start, since Accept returns at once while the acceptor is not open. An admitted
 * socket goes to the handler together with its ticket.
 */
#include "net/Listener.h"

#include <algorithm>
#include <iostream>

namespace Server {

namespace net = boost::asio;
using tcp = net::ip::tcp;

Listener::Listener(net::io_context& context, Scheduler& clock, std::shared_ptr<ConnectionLimits> limits,
                   std::function<net::io_context&()> nextContext, Handler handler)
    : _acceptor(context),
      _clock(clock),
      _limits(std::move(limits)),
      _nextContext(std::move(nextContext)),
      _handler(std::move(handler)) {}

int Listener::Listen(const tcp::endpoint& endpoint) {
  _acceptor.open(endpoint.protocol());
  _acceptor.set_option(net::socket_base::reuse_address(true));
  _acceptor.bind(endpoint);
  _acceptor.listen(net::socket_base::max_listen_connections);
  // Asked of the socket, since an endpoint with port 0 lets the system choose.
  return _acceptor.local_endpoint().port();
}

void Listener::Close() {
  if (_retry) _clock.Cancel(*_retry);
  _retry.reset();
  boost::system::error_code ignored;
  _acceptor.close(ignored);
}

void Listener::Accept() {
  _retry.reset();
  if (!_acceptor.is_open()) return;
  // The new socket belongs to the context picked here, while the callback runs on the acceptor's
  // own.
  _acceptor.async_accept(_nextContext(), [this](boost::system::error_code ec, tcp::socket socket) {
    OnAccept(ec, std::move(socket));
  });
}

void Listener::OnAccept(boost::system::error_code ec, tcp::socket socket) {
  // An accept may already have completed when Close runs; its socket is then dropped unserved.
  if (ec == net::error::operation_aborted || !_acceptor.is_open()) return;
  if (ec) {
    // Out of descriptors or memory: the connection stays queued and a retry now fails again.
    if (_failures++ == 0 || _backoff >= kLongestBackoff)
      std::cerr << "accept failed: " << ec.message() << "; retrying in " << std::max(_backoff, kFirstBackoff) << " s"
                << std::endl;
    // Failures in a row wait 0.05, 0.1, 0.2, 0.4, 0.8 and from then on 1 second.
    _backoff = std::clamp(_backoff * 2, kFirstBackoff, kLongestBackoff);
    _retry = _clock.After(_backoff, [this] { Accept(); });
    return;
  }
  _backoff = 0;
  boost::system::error_code peerError;
  const auto peer = socket.remote_endpoint(peerError);
  // A peer whose address cannot be read has nothing to be counted under, so it is refused too.
  auto ticket = peerError ? std::nullopt : _limits->Admit(peer.address().to_string());
  if (!ticket) {
    // Past a cap: closed at once, before any of it is read.
    ++_refused;
    boost::system::error_code ignored;
    socket.close(ignored);
  } else {
    // Match messages are small and latency matters more than packet count.
    boost::system::error_code ignored;
    socket.set_option(tcp::no_delay(true), ignored);
    _handler(std::move(socket), std::move(*ticket));
  }
  Accept();
}

}  // namespace Server
