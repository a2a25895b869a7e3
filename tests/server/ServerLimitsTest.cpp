// The real server in-process against clients that take more than their share: uploads without
// credentials, big bodies where none belong, and more connections than one host or all the
// not-yet-signed-in ones may hold. A server that never answers ends the read with its own
// request time limit, so a broken server fails these tests rather than hanging them.
#include <gtest/gtest.h>

#include <boost/asio/ip/tcp.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/http.hpp>

#include <filesystem>

#include "ServerDataDir.h"
#include "TestClient.h"
#include "net/GameServer.h"

namespace beast = boost::beast;
namespace http = beast::http;
namespace net = boost::asio;
using tcp = net::ip::tcp;
using nlohmann::json;

class ServerLimits : public ::testing::Test {
 protected:
  void Start(Server::ServerConfig config) {
    _dir = ServerDataDir::Fresh("limits");
    config.listenPort = 0;
    config.dataDir = _dir.string();
    config.threads = 2;
    server = std::make_unique<Server::GameServer>(config);
    port = server->Start();
  }
  void TearDown() override { ServerDataDir::StopAndRemove(server, _dir); }

  // A raw connection to the server.
  std::unique_ptr<beast::tcp_stream> Open() {
    auto stream = std::make_unique<beast::tcp_stream>(_ioc);
    stream->connect(tcp::endpoint(net::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
    return stream;
  }
  // Writes `text` as it is (a header, maybe part of a body) and reads one answer: its status, or
  // 0 when the connection ends without one.
  int Answer(beast::tcp_stream& stream, const std::string& text) {
    beast::error_code ec;
    net::write(stream, net::buffer(text), ec);
    if (ec) return 0;
    beast::flat_buffer buffer;
    http::response<http::string_body> response;
    http::read(stream, buffer, response, ec);
    return ec ? 0 : response.result_int();
  }
  // Whether a connection is served: one plain request answered. A connection turned away is
  // closed before it is read, so its request gets no answer.
  bool Served(beast::tcp_stream& stream) {
    return Answer(stream, "GET /site/bad.txt HTTP/1.1\r\nHost: x\r\n\r\n") == 200;
  }

  std::unique_ptr<Server::GameServer> server;
  int port = 0;

 private:
  std::filesystem::path _dir;
  net::io_context _ioc;
};

TEST_F(ServerLimits, AnUploadIsJudgedOnItsHeaderBeforeItsBodyIsRead) {
  Server::ServerConfig config = Server::ServerConfig::Defaults();
  config.maxUploadBytes = 1024 * 1024;
  Start(config);
  TestClient player(port);
  ASSERT_TRUE(player.Authenticate("device-upload-0001"));
  auto upload = [](const std::string& authorization, std::size_t declared) {
    return "PUT /storage/reports/user/log.txt HTTP/1.1\r\nHost: x\r\n" + authorization +
           "Content-Length: " + std::to_string(declared) + "\r\n\r\n" + "only the first bytes";
  };
  // Each sends its header and a few bytes of a large body, then waits: only the header may be
  // needed to answer.
  const struct {
    std::string authorization;
    std::size_t declared;
    int status;
  } cases[] = {
      {"", 800 * 1024, 401},
      {"Authorization: Bearer forged\r\n", 800 * 1024, 401},
      {"Authorization: Basic ZGVmYXVsdGtleTo=\r\n", 800 * 1024, 401},
      {"Authorization: Bearer " + player.token + "\r\n", 4 * 1024 * 1024, 413},  // more than an upload may be
  };
  for (const auto& c : cases) {
    auto stream = Open();
    EXPECT_EQ(Answer(*stream, upload(c.authorization, c.declared)), c.status) << c.authorization << c.declared;
  }
  // A signed-in player's upload up to the limit is taken in full.
  const std::string bearer = "Bearer " + player.token;
  EXPECT_EQ(player.Http(http::verb::put, "/storage/reports/user/log.txt", std::string(1024 * 1024, 'x'),
                        {{"Authorization", bearer}})
                .status,
            200);
}

TEST_F(ServerLimits, RequestsThatAreNotUploadsGetASmallBody) {
  Start(Server::ServerConfig::Defaults());
  TestClient client(port);
  const std::string padding(Server::HttpAdmission::kSmallBodyLimit, 'x');
  // A sign-in that would succeed but for the size of its body.
  const json signIn = {{"id", "device-bigbody-0001"}, {"create", true}, {"padding", padding}};
  const std::map<std::string, std::string> key = {{"Authorization", "Basic ZGVmYXVsdGtleTo="}};
  EXPECT_EQ(client.Http(http::verb::post, "/v1/auth/device", signIn.dump(), key).status, 413);
  EXPECT_EQ(client.Http(http::verb::post, "/store/purchase", json{{"product_id", "coin50k"}, {"p", padding}}.dump())
                .status,
            413);
  EXPECT_EQ(client.Http(http::verb::get, "/site/bad.txt", padding + "x").status, 413);
  // A chunked body is counted as it comes.
  auto stream = Open();
  std::string chunked = "POST /store/purchase HTTP/1.1\r\nHost: x\r\nTransfer-Encoding: chunked\r\n\r\n";
  for (int i = 0; i < 3; ++i) chunked += "8000\r\n" + std::string(0x8000, 'x') + "\r\n";
  EXPECT_EQ(Answer(*stream, chunked), 413);
  // Small bodies as before.
  EXPECT_TRUE(client.Authenticate("device-bigbody-0001"));
}

TEST_F(ServerLimits, OneAddressHoldsOnlyItsShareOfConnections) {
  Server::ServerConfig config = Server::ServerConfig::Defaults();
  config.maxConnectionsPerAddress = 3;
  config.maxUnauthenticatedConnections = 0;
  Start(config);
  auto a = Open(), b = Open(), c = Open();
  ASSERT_TRUE(Served(*a));  // the server has taken in all three by the time it answers the first
  ASSERT_TRUE(Served(*b));
  ASSERT_TRUE(Served(*c));
  auto d = Open();
  EXPECT_FALSE(Served(*d));
  EXPECT_TRUE(Served(*a)) << "the connections within the cap are untouched";
}

TEST_F(ServerLimits, ConnectionsNotYetSignedInAreCappedOverall) {
  Server::ServerConfig config = Server::ServerConfig::Defaults();
  config.maxConnectionsPerAddress = 0;
  config.maxUnauthenticatedConnections = 2;
  Start(config);
  auto a = Open(), b = Open();
  ASSERT_TRUE(Served(*a));
  ASSERT_TRUE(Served(*b));
  auto c = Open();
  EXPECT_FALSE(Served(*c));
  // One of them goes: its place is free again once the server has seen it close.
  a.reset();
  bool admitted = false;
  for (int attempt = 0; attempt < 200 && !admitted; ++attempt) {
    auto next = Open();
    admitted = Served(*next);
    if (admitted) a = std::move(next);
  }
  EXPECT_TRUE(admitted);
}
