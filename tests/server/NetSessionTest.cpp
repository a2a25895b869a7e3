// The network side driven by hand: the test runs the io_context itself and moves a fake clock, so
// the socket idle time and the acceptor's back-off are seen at exact virtual times, none waited
// for. The wall limit of RunUntil only stops a broken test from hanging.
#include <gtest/gtest.h>

#include <sys/ioctl.h>
#include <sys/resource.h>
#include <unistd.h>

#include <boost/asio/io_context.hpp>
#include <boost/beast/websocket.hpp>

#include <chrono>
#include <deque>
#include <filesystem>
#include <functional>
#include <memory>
#include <thread>

#include <nlohmann/json.hpp>

#include "FakeScheduler.h"
#include "Protocol.h"
#include "net/ConnectionLimits.h"
#include "net/HttpSession.h"
#include "net/Listener.h"
#include "net/RequestBudget.h"

namespace beast = boost::beast;
namespace websocket = beast::websocket;
namespace net = boost::asio;
using tcp = net::ip::tcp;

namespace {
bool RunUntil(net::io_context& ioc, const std::function<bool()>& done) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    ioc.restart();
    ioc.run_for(std::chrono::milliseconds(5));
  }
  return true;
}
// Runs what is ready until nothing is, a few rounds in a row (loopback data is there at once).
void RunReady(net::io_context& ioc) {
  for (int quiet = 0; quiet < 3;) {
    ioc.restart();
    quiet = ioc.poll() == 0 ? quiet + 1 : 0;
    if (quiet) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}
}  // namespace

// One server socket session (the real HttpSession and WebSocketSession) and one client on the
// same io_context.
class OneSocket : public ::testing::Test {
 protected:
  // What a fixture sets on the handlers before the socket opens.
  virtual void Configure(Server::HttpSession::Handlers&) {}

  void SetUp() override {
    _acceptor.open(tcp::v4());
    _acceptor.bind({net::ip::make_address("127.0.0.1"), 0});
    _acceptor.listen();
    auto handlers = std::make_shared<Server::HttpSession::Handlers>();
    handlers->socketUser = [](const std::string& token) -> std::optional<std::string> {
      if (token == "good") return "user-1";
      return std::nullopt;
    };
    handlers->socketIdleTimeout = 60;
    handlers->socketHooks.connected = [this](auto) { connected = true; };
    handlers->socketHooks.message = [this](auto session, std::string) {
      ++messages;
      session->Handled();
    };
    handlers->socketHooks.closed = [this](auto) { closed = true; };
    Configure(*handlers);
    _acceptor.async_accept([this, handlers](boost::system::error_code ec, tcp::socket socket) {
      ASSERT_FALSE(ec);
      _serverFd = socket.native_handle();
      std::make_shared<Server::HttpSession>(std::move(socket), handlers, clock)->Run();
    });
    client.emplace(ioc);
    client->control_callback([this](websocket::frame_type kind, beast::string_view) {
      if (kind == websocket::frame_type::pong) ++pongs;
    });
    bool shaken = false;
    beast::get_lowest_layer(*client).async_connect(_acceptor.local_endpoint(), [&](beast::error_code ec) {
      ASSERT_FALSE(ec);
      // Frames go out as they are written, not held back for the previous one's acknowledgement.
      beast::get_lowest_layer(*client).socket().set_option(tcp::no_delay(true));
      client->async_handshake("127.0.0.1", "/v1/socket?token=good", [&](beast::error_code hec) {
        ASSERT_FALSE(hec);
        shaken = true;
      });
    });
    ASSERT_TRUE(RunUntil(ioc, [&] { return shaken && connected; }));
    // A read stays open so the client answers control frames, takes what comes and sees the
    // server go.
    ReadOn();
  }

  void ReadOn() {
    client->async_read(_incoming, [this](beast::error_code ec, std::size_t) {
      if (ec) {
        clientSawClose = true;
        return;
      }
      received.push_back(beast::buffers_to_string(_incoming.data()));
      _incoming.consume(_incoming.size());
      ReadOn();
    });
  }

  // Writes the frames one after another, each once the one before has gone out.
  void SendFrames(std::vector<std::string> frames) {
    auto queue = std::make_shared<std::deque<std::string>>(frames.begin(), frames.end());
    if (queue->empty()) return;
    // `next` holds itself until the last write is done, then lets go.
    auto next = std::make_shared<std::function<void()>>();
    *next = [this, queue, next] {
      client->async_write(net::buffer(queue->front()), [queue, next](beast::error_code ec, std::size_t) {
        queue->pop_front();
        if (!ec && !queue->empty())
          (*next)();
        else
          *next = nullptr;
      });
    };
    (*next)();
  }

  // One frame of the given kind, and back once the server has taken it in.
  void SendActivity(const std::string& kind) {
    if (kind == "ping") {
      const int before = pongs;
      client->async_ping({}, [](beast::error_code) {});
      ASSERT_TRUE(RunUntil(ioc, [&] { return pongs > before; }));  // the server answered it
    } else if (kind == "pong") {
      bool written = false;
      client->async_pong({}, [&](beast::error_code) { written = true; });
      ASSERT_TRUE(RunUntil(ioc, [&] { return written; }));
      // No answer comes to a pong: back once the server's kernel has taken every byte the client
      // sent (nothing left unacknowledged), the server has read them all, and handled what it read.
      const int clientFd = beast::get_lowest_layer(*client).socket().native_handle();
      ASSERT_TRUE(RunUntil(ioc, [&] {
        int unsent = 0, unread = 0;
        return ioctl(clientFd, TIOCOUTQ, &unsent) == 0 && unsent == 0 &&
               ioctl(_serverFd, FIONREAD, &unread) == 0 && unread == 0;
      }));
      RunReady(ioc);
    } else {
      const int before = messages;
      client->async_write(net::buffer(std::string(R"({"cid":"1","ping":{}})")), [](beast::error_code, std::size_t) {});
      ASSERT_TRUE(RunUntil(ioc, [&] { return messages > before; }));
    }
  }

  net::io_context ioc;
  FakeScheduler clock;
  std::optional<websocket::stream<beast::tcp_stream>> client;
  bool connected = false;
  bool closed = false;
  bool clientSawClose = false;
  int messages = 0;
  int pongs = 0;
  std::vector<std::string> received;

 private:
  tcp::acceptor _acceptor{ioc};
  beast::flat_buffer _incoming;
  int _serverFd = -1;
};

class SocketIdle : public OneSocket, public ::testing::WithParamInterface<std::string> {};

TEST_P(SocketIdle, AnythingThePeerSendsKeepsTheSocketOpenAndSilenceClosesIt) {
  // Two minutes of one frame every 15 s, the client's keep-alive rhythm.
  for (int i = 0; i < 8; ++i) {
    SendActivity(GetParam());
    clock.Advance(15);
    RunReady(ioc);
    ASSERT_FALSE(closed) << GetParam() << "s every 15 s, closed at " << clock.Now() << " s";
  }
  // Then silence: open until the idle time since the last frame has passed, closed at it.
  clock.Advance(44.5);
  RunReady(ioc);
  EXPECT_FALSE(closed) << "closed " << clock.Now() - 105 << " s after the last frame";
  clock.Advance(0.5);
  EXPECT_TRUE(RunUntil(ioc, [&] { return closed && clientSawClose; })) << "still open after 60 s of silence";
}

INSTANTIATE_TEST_SUITE_P(Frames, SocketIdle, ::testing::Values("ping", "pong", "message"));

namespace {
std::vector<std::string> Frames(int from, int to) {
  std::vector<std::string> frames;
  for (int i = from; i <= to; ++i) frames.push_back(R"({"cid":")" + std::to_string(i) + R"(","ping":{}})");
  return frames;
}
}  // namespace

// A game strand that takes its time: the frames handed over are held until the test lets them go.
class SocketHeldBack : public OneSocket {
 protected:
  void Configure(Server::HttpSession::Handlers& handlers) override {
    handlers.socketHooks.message = [this](std::shared_ptr<Server::WebSocketSession> session, std::string) {
      ++messages;
      held.push_back(std::move(session));
    };
  }
  void Release(std::size_t count) {
    for (std::size_t i = 0; i < count && !held.empty(); ++i) {
      held.front()->Handled();
      held.pop_front();
    }
  }
  std::deque<std::shared_ptr<Server::WebSocketSession>> held;
};

TEST_F(SocketHeldBack, AFloodWaitsInItsOwnSocketNotInTheServer) {
  constexpr int kSent = 300;
  SendFrames(Frames(1, kSent));
  RunReady(ioc);
  const int limit = Server::WebSocketSession::kMaxUnansweredFrames;
  EXPECT_EQ(messages, limit) << "frames handed on while the game had not dealt with the earlier ones";
  // Each frame dealt with lets one more in.
  Release(4);
  RunReady(ioc);
  EXPECT_EQ(messages, limit + 4);
  // Once the game keeps up, everything sent arrives, in full and nothing twice.
  ASSERT_TRUE(RunUntil(ioc, [&] {
    Release(held.size());
    return messages >= kSent;
  }));
  RunReady(ioc);
  EXPECT_EQ(messages, kSent);
  EXPECT_FALSE(closed);
}

// Budgets of 10 requests a second with a burst of 20, on the test's clock.
class SocketOnABudget : public OneSocket {
 protected:
  void Configure(Server::HttpSession::Handlers& handlers) override {
    handlers.budgets = std::make_shared<Server::RequestBudgets>(clock, Server::RequestBudget::Rate{10, 20},
                                                                Server::RequestBudget::Rate{20, 40});
  }
};

TEST_F(SocketOnABudget, PastItsBudgetASocketIsAnsweredWithTheErrorAndClosed) {
  SendFrames(Frames(1, 20));
  ASSERT_TRUE(RunUntil(ioc, [&] { return messages == 20; }));
  // A second later ten more are allowed, at the steady rate.
  clock.Advance(1);
  SendFrames(Frames(21, 30));
  ASSERT_TRUE(RunUntil(ioc, [&] { return messages == 30; }));
  RunReady(ioc);
  EXPECT_TRUE(received.empty());
  EXPECT_FALSE(closed);
  // The next at once is one too many: refused with the protocol's error, under its cid, then closed.
  SendFrames(Frames(31, 40));
  ASSERT_TRUE(RunUntil(ioc, [&] { return closed && clientSawClose; }));
  EXPECT_EQ(messages, 30) << "a frame past the budget reached the game";
  ASSERT_EQ(received.size(), 1u);
  const auto answer = nlohmann::json::parse(received.front());
  EXPECT_EQ(answer.value("cid", ""), "31");
  EXPECT_EQ(answer["error"].value("code", 0), Protocol::kTooManyRequests);
}

TEST(RequestBudgetTest, RefillsAtItsRateUpToItsBurstAndAnAccountSharesOneOverItsSockets) {
  Server::RequestBudget budget({2, 4});
  auto takes = [&](double now, int tries) {
    int taken = 0;
    for (int i = 0; i < tries; ++i) taken += budget.Take(now);
    return taken;
  };
  EXPECT_EQ(takes(0, 10), 4) << "the burst";
  EXPECT_EQ(takes(0.5, 10), 1) << "half a second at 2 a second";
  EXPECT_EQ(takes(100, 10), 4) << "a long pause refills up to the burst, no more";
  Server::RequestBudget unlimited({0, 0});
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(unlimited.Take(0));

  FakeScheduler clock;
  Server::RequestBudgets budgets(clock, {10, 3}, {10, 5});
  auto first = budgets.ForAccount("u1"), second = budgets.ForAccount("u1"), other = budgets.ForAccount("u2");
  EXPECT_EQ(first, second);
  EXPECT_NE(first, other);
  int taken = 0;
  for (int i = 0; i < 10; ++i) taken += first->Take(0) + second->Take(0);
  EXPECT_EQ(taken, 5) << "two sockets of one account draw on one account budget";
  EXPECT_TRUE(other->Take(0));
  // Its sockets gone, an account does not come back to a full budget before it has refilled.
  first.reset();
  second.reset();
  EXPECT_FALSE(budgets.ForAccount("u1")->Take(0));
  clock.Advance(1);
  EXPECT_TRUE(budgets.ForAccount("u1")->Take(clock.Now()));
  auto socketA = budgets.ForSocket(), socketB = budgets.ForSocket();
  for (int i = 0; i < 3; ++i) ASSERT_TRUE(socketA->Take(0));
  EXPECT_FALSE(socketA->Take(0));
  EXPECT_TRUE(socketB->Take(0)) << "each socket has its own";
}

TEST(ConnectionLimitsTest, CapsPerAddressAndUnauthenticatedOverall) {
  auto limits = Server::ConnectionLimits::Create(2, 3);
  auto a1 = limits->Admit("10.0.0.1"), a2 = limits->Admit("10.0.0.1");
  ASSERT_TRUE(a1 && a2);
  EXPECT_FALSE(limits->Admit("10.0.0.1")) << "a third from one address";
  auto b1 = limits->Admit("10.0.0.2");
  ASSERT_TRUE(b1);
  EXPECT_FALSE(limits->Admit("10.0.0.3")) << "a fourth unauthenticated one overall";
  // A signed-in socket still counts for its address, no longer as unauthenticated.
  a1->Authenticated();
  a1->Authenticated();  // once only
  EXPECT_EQ(limits->Unauthenticated(), 2u);
  EXPECT_FALSE(limits->Admit("10.0.0.1"));
  auto c1 = limits->Admit("10.0.0.3");
  ASSERT_TRUE(c1);
  EXPECT_FALSE(limits->Admit("10.0.0.4"));
  // Tickets give their places back when they go, moved or not.
  Server::ConnectionLimits::Ticket moved = std::move(*a2);
  a2.reset();
  EXPECT_EQ(limits->OpenFrom("10.0.0.1"), 2u);
  { Server::ConnectionLimits::Ticket gone = std::move(moved); }
  EXPECT_EQ(limits->OpenFrom("10.0.0.1"), 1u);
  EXPECT_EQ(limits->Unauthenticated(), 2u);
  EXPECT_TRUE(limits->Admit("10.0.0.4"));  // admitted and given back at once
  a1.reset();
  b1.reset();
  c1.reset();
  EXPECT_EQ(limits->OpenFrom("10.0.0.1"), 0u);
  EXPECT_EQ(limits->Unauthenticated(), 0u);
  auto unlimited = Server::ConnectionLimits::Create(0, 0);
  std::vector<Server::ConnectionLimits::Ticket> many;
  for (int i = 0; i < 1000; ++i) many.push_back(std::move(*unlimited->Admit("10.0.0.1")));
}

namespace {
// Takes every descriptor the process may still open, until it goes out of scope.
class DescriptorsExhausted {
 public:
  DescriptorsExhausted() {
    getrlimit(RLIMIT_NOFILE, &_saved);
    int highest = 0;
    for (const auto& entry : std::filesystem::directory_iterator("/proc/self/fd"))
      highest = std::max(highest, std::stoi(entry.path().filename().string()));
    rlimit low = _saved;
    low.rlim_cur = static_cast<rlim_t>(highest + 16);
    setrlimit(RLIMIT_NOFILE, &low);
    for (int fd; (fd = dup(0)) >= 0;) _held.push_back(fd);
  }
  ~DescriptorsExhausted() { Release(); }
  void Release() {
    for (int fd : _held) close(fd);
    _held.clear();
    setrlimit(RLIMIT_NOFILE, &_saved);
  }

 private:
  rlimit _saved{};
  std::vector<int> _held;
};
}  // namespace

TEST(ListenerTest, OutOfDescriptorsTheAcceptorBacksOffInsteadOfSpinning) {
#if defined(__SANITIZE_ADDRESS__)
  // The sanitizers' runtime opens descriptors of its own to check a vtable's memory; with none
  // left it reports every virtual call as a bad one. The plain build runs this test.
  GTEST_SKIP() << "needs every descriptor used up, which the sanitizer runtime cannot live with";
#endif
  net::io_context ioc;
  FakeScheduler clock;
  std::vector<tcp::socket> accepted;
  Server::Listener listener(ioc, clock, Server::ConnectionLimits::Create(0, 0), [&]() -> net::io_context& { return ioc; },
                            [&](tcp::socket socket, Server::ConnectionLimits::Ticket) { accepted.push_back(std::move(socket)); });
  const int port = listener.Listen({net::ip::make_address("127.0.0.1"), 0});
  tcp::socket waiting(ioc);
  waiting.connect({net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});

  DescriptorsExhausted exhausted;
  listener.Start();
  auto runALot = [&] {
    for (int i = 0; i < 200; ++i) {
      ioc.restart();
      ioc.poll_one();
    }
  };
  runALot();
  EXPECT_EQ(listener.Failures(), 1u) << "accept was tried again at once";
  EXPECT_EQ(clock.Pending(), 1u) << "no retry is waiting";
  // Still out: the next try comes after the back-off, which then doubles.
  clock.Advance(Server::Listener::kFirstBackoff);
  runALot();
  EXPECT_EQ(listener.Failures(), 2u);
  clock.Advance(2 * Server::Listener::kFirstBackoff - 0.001);
  runALot();
  EXPECT_EQ(listener.Failures(), 2u) << "tried again before the doubled back-off";
  clock.Advance(0.001);
  runALot();
  EXPECT_EQ(listener.Failures(), 3u);

  // Descriptors back: the waiting connection is taken at the next try, and accepting goes on.
  exhausted.Release();
  clock.Advance(Server::Listener::kLongestBackoff);
  ASSERT_TRUE(RunUntil(ioc, [&] { return accepted.size() == 1; }));
  tcp::socket next(ioc);
  next.connect({net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)});
  EXPECT_TRUE(RunUntil(ioc, [&] { return accepted.size() == 2; }));
  EXPECT_EQ(listener.Failures(), 3u);
  listener.Close();
}
