#pragma once
// A small local server for tests, on 127.0.0.1 and a free port, in its own thread: HTTP routes
// (answered at once or later) and WebSocket peers speaking the game server's envelopes.
//
//   TestServer server;
//   server.Serve("/site/bad.txt", {200, "word\n"});
//   server.Handle("/slow", [&](const TestHttpRequest&, TestServer::Reply reply) { held = reply; });
//   server.AnswerRpc("ccu", R"({"ccu": 3})");
//   auto client = Client::FromUrl(server.Url(), "key");
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <boost/asio/io_context.hpp>
#include <boost/asio/ip/tcp.hpp>
#include <nlohmann/json.hpp>

struct TestHttpRequest {
  std::string method;
  std::string path;
  std::string query;
  std::map<std::string, std::string> headers;  // names in lower case
  std::string body;
};

struct TestHttpResponse {
  int status = 200;
  std::string body;
  std::string contentType = "text/plain";
};

class TestSocketPeer;

class TestServer {
 public:
  // Answers the request; callable from any thread, once.
  using Reply = std::function<void(TestHttpResponse)>;
  using HttpHandler = std::function<void(const TestHttpRequest&, Reply)>;
  // Sees every envelope a socket receives; the default answers RPCs from AnswerRpc, echoes
  // match_data_send back as match_data and acknowledges everything else with its cid.
  using FrameHandler = std::function<void(TestSocketPeer&, const nlohmann::json& envelope)>;

  TestServer();
  ~TestServer();
  TestServer(const TestServer&) = delete;
  TestServer& operator=(const TestServer&) = delete;

  int Port() const { return _port; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }

  void Handle(const std::string& path, HttpHandler handler);
  void Serve(const std::string& path, TestHttpResponse response);
  int RequestCount(const std::string& path) const;
  std::vector<TestHttpRequest> Requests(const std::string& path) const;

  // WebSocket upgrades on any path: refused with 401 unless the "token" query value matches
  // (when set); or read and never answered.
  void RequireToken(std::string token);
  void HangUpgrades(bool hang);
  void AnswerRpc(const std::string& id, std::string payload);
  void OnFrame(FrameHandler handler);
  // The default frame handling, for a custom handler to fall back on.
  void DefaultFrame(TestSocketPeer& peer, const nlohmann::json& envelope);
  std::vector<std::shared_ptr<TestSocketPeer>> Peers() const;
  std::string LastSocketQuery() const;

  // Used by the server's own connections.
  void Dispatch(const TestHttpRequest& request, Reply reply);
  void AddPeer(std::shared_ptr<TestSocketPeer> peer, std::string query);
  void OnPeerFrame(TestSocketPeer& peer, const std::string& text);

 private:
  friend class TestServerSession;
  void Accept();

  boost::asio::io_context _context;
  boost::asio::ip::tcp::acceptor _acceptor;
  int _port = 0;
  mutable std::mutex _mutex;
  std::map<std::string, HttpHandler> _handlers;
  std::map<std::string, std::vector<TestHttpRequest>> _requests;
  std::map<std::string, std::string> _rpcAnswers;
  FrameHandler _frameHandler;
  std::string _requiredToken;
  bool _hangUpgrades = false;
  std::vector<std::shared_ptr<TestSocketPeer>> _peers;
  std::vector<std::shared_ptr<void>> _hung;  // upgrade requests kept unanswered
  std::string _lastSocketQuery;
  std::thread _thread;
};

// The server's end of one WebSocket. Thread-safe.
class TestSocketPeer {
 public:
  virtual ~TestSocketPeer() = default;
  virtual void Send(std::string text) = 0;
  virtual void Close() = 0;
  std::vector<nlohmann::json> Received() const;
  int PingsReceived() const;

 protected:
  friend class TestServer;
  mutable std::mutex _mutex;
  std::vector<nlohmann::json> _received;
  int _pings = 0;
};
