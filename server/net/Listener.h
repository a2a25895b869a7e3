#pragma once
// The listening socket: accepts connections, deals them out to the network threads, turns away
// those past the connection caps, and backs off when the process is out of descriptors (or
// memory) instead of trying again at once: the refused connection stays queued, so an immediate
// retry fails the same way and the thread spins.
#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>

#include <atomic>
#include <functional>
#include <memory>

#include "core/Scheduler.h"
#include "net/ConnectionLimits.h"

namespace Server {

class Listener {
 public:
  static constexpr double kFirstBackoff = 0.05;  // seconds; doubles on each failure in a row
  static constexpr double kLongestBackoff = 1;

  using Handler = std::function<void(boost::asio::ip::tcp::socket, ConnectionLimits::Ticket)>;
  // Accepts on `context`, whose thread also runs `clock`'s timers; `nextContext` picks the
  // io_context each new socket is served on.
  Listener(boost::asio::io_context& context, Scheduler& clock, std::shared_ptr<ConnectionLimits> limits,
           std::function<boost::asio::io_context&()> nextContext, Handler handler);
  // Binds and listens; returns the bound port. Throws on failure.
  int Listen(const boost::asio::ip::tcp::endpoint& endpoint);
  void Start() { Accept(); }
  // On the acceptor's thread.
  void Close();
  boost::asio::any_io_executor Executor() { return _acceptor.get_executor(); }
  // Accepts that failed (descriptors or memory short), and connections turned away at a cap.
  std::uint64_t Failures() const { return _failures; }
  std::uint64_t Refused() const { return _refused; }

 private:
  void Accept();
  void OnAccept(boost::system::error_code ec, boost::asio::ip::tcp::socket socket);

  boost::asio::ip::tcp::acceptor _acceptor;
  Scheduler& _clock;
  std::shared_ptr<ConnectionLimits> _limits;
  std::function<boost::asio::io_context&()> _nextContext;
  Handler _handler;
  double _backoff = 0;
  std::optional<Scheduler::TimerId> _retry;
  std::atomic<std::uint64_t> _failures{0};
  std::atomic<std::uint64_t> _refused{0};
};

}  // namespace Server
