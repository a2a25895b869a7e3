// The web side against a whole server core: who may write a stored object, what a request may
// carry before its body is read, and the device sign-in's checks.
#include <boost/beast/core/detail/base64.hpp>

#include <ctime>

#include "ServerFixture.h"
#include "web/DeviceAuth.h"
#include "web/PerAddressLimit.h"
#include "web/WebServices.h"

namespace http = boost::beast::http;
using nlohmann::json;
using Server::HttpRequest;

// Requests are built in memory and handed straight to the handlers, so these tests need no socket
// or running listener.
class WebServicesTest : public ServerFixture {
 protected:
  // Goes to the account store directly instead of through an HTTP sign-in. The account is created
  // on first use, so a new device id stands for a new user.
  std::string TokenOf(const std::string& deviceId) {
    auto login = core->accounts.LoginDevice(deviceId, true, "", core->config.startingChips);
    return core->tokens.Issue(login->account.userId, std::time(nullptr), core->config.tokenTtlSeconds).token;
  }
  static HttpRequest Put(const std::string& target, const std::string& token, std::string body) {
    HttpRequest request{http::verb::put, target, 11};
    if (!token.empty()) request.set(http::field::authorization, "Bearer " + token);
    request.body() = std::move(body);
    request.prepare_payload();
    return request;
  }
  // Reads the table itself, so a test checks what was saved and not what the reply claims. A
  // missing row and an empty object both give an empty string.
  std::string Stored(const std::string& bucket, const std::string& path) {
    auto lock = core->db.Lock();
    auto s = core->db.Prepare("SELECT content FROM storage_objects WHERE bucket = ? AND path = ?");
    s.Bind(1, bucket).Bind(2, path);
    return s.Step() ? s.Text(0) : std::string();
  }
};

TEST_F(WebServicesTest, AStoredObjectBelongsToItsFirstWriter) {
  Server::WebServices web(*core);
  const std::string owner = TokenOf("device-owner-0001"), other = TokenOf("device-other-0001");
  const std::string target = "/storage/reports/user/log-1.txt";

  EXPECT_EQ(web.Handle(Put(target, owner, "first")).result(), http::status::ok);
  EXPECT_EQ(web.Handle(Put(target, owner, "second")).result(), http::status::ok) << "the owner may replace it";
  EXPECT_EQ(Stored("reports", "user/log-1.txt"), "second");

  // A valid token is not enough: the object already has an owner, so the write gets 403 and the
  // content must stay "second".
  auto refused = web.Handle(Put(target, other, "overwritten"));
  EXPECT_EQ(refused.result(), http::status::forbidden);
  EXPECT_EQ(json::parse(refused.body())["error"]["code"], 7);
  EXPECT_EQ(Stored("reports", "user/log-1.txt"), "second");
  {
    // The braces release the database lock before the next request is handled.
    auto lock = core->db.Lock();
    auto s = core->db.Prepare("SELECT user_id FROM storage_objects WHERE bucket = 'reports' AND path = 'user/log-1.txt'");
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.Text(0), *core->tokens.Verify(owner, std::time(nullptr)));
  }
  // The same name in another bucket is another object.
  EXPECT_EQ(web.Handle(Put("/storage/other/user/log-1.txt", other, "mine")).result(), http::status::ok);
}

namespace {
std::string Basic(const std::string& credentials) {
  std::string encoded(boost::beast::detail::base64::encoded_size(credentials.size()), '\0');
  encoded.resize(boost::beast::detail::base64::encode(encoded.data(), credentials.data(), credentials.size()));
  return "Basic " + encoded;
}
HttpRequest DeviceSignIn(const std::string& authorization, const std::string& deviceId, bool create = true) {
  HttpRequest request{http::verb::post, "/v1/auth/device", 11};
  request.set(http::field::authorization, authorization);
  request.body() = json{{"id", deviceId}, {"create", create}}.dump();
  request.prepare_payload();
  return request;
}
}  // namespace

// The key is what stands before the colon. Text after it is ignored, so "defaultkey:ignored"
// passes, while the key in the password's place (":defaultkey") or without a colon fails.
TEST_F(WebServicesTest, TheServerKeyIsAcceptedOnlyAsKeyAndColon) {
  Server::DeviceAuth auth(*core);
  const struct {
    std::string credentials;
    http::status expected;
  } cases[] = {
      {"defaultkey:", http::status::ok},
      {"defaultkey:ignored", http::status::ok},
      {"defaultkey", http::status::unauthorized},  // no colon: malformed
      {"defaultke:", http::status::unauthorized},
      {":defaultkey", http::status::unauthorized},
      {"", http::status::unauthorized},
  };
  for (const auto& c : cases)
    EXPECT_EQ(auth.Handle(DeviceSignIn(Basic(c.credentials), "device-colon-0001"), "10.0.0.1").result(), c.expected)
        << '"' << c.credentials << '"';
}

// Sign-in credentials are the key followed by a colon, so a key with a colon of its own would
// leave its end unclear.
TEST(ServerConfigTest, AServerKeyWithAColonIsRefusedAtStart) {
  for (const std::string key : {"a:b", ":", "key:"}) {
    // A plain try block, because the message is checked as well as the type.
    try {
      Server::ServerConfig::FromJson({{"server_key", key}});
      ADD_FAILURE() << key << " was accepted";
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find("server key must not contain"), std::string::npos) << e.what();
    }
    // A key given after the file (the --server-key flag) is checked too.
    Server::ServerConfig config = Server::ServerConfig::Defaults();
    config.serverKey = key;
    EXPECT_THROW(config.Validate(), std::runtime_error) << key;
  }
  EXPECT_NO_THROW(Server::ServerConfig::FromJson({{"server_key", "plain-key_1"}}));
}

TEST_F(WebServicesTest, OneAddressCreatesOnlyItsHourlyShareOfAccounts) {
  Server::ServerConfig config = TestConfig();
  config.accountsPerAddressPerHour = 3;
  // The limit has to be in the config before Build, and DeviceAuth is then made from the core that
  // results.
  Build(config);
  Server::DeviceAuth auth(*core);
  const std::string key = Basic("defaultkey:");
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(auth.Handle(DeviceSignIn(key, "device-mint-000" + std::to_string(i)), "10.0.0.1").result(), http::status::ok);
  auto refused = auth.Handle(DeviceSignIn(key, "device-mint-0003"), "10.0.0.1");
  EXPECT_EQ(refused.result(), http::status::too_many_requests);
  EXPECT_EQ(json::parse(refused.body())["error"]["code"], 8);
  // With create set to false the login finds existing accounts only, so an empty result proves
  // that the refused request left nothing behind.
  EXPECT_FALSE(core->accounts.LoginDevice("device-mint-0003", false, "", 0)) << "no account was made";
  // Signing in to an account that exists is not creating one, even with "create": true.
  EXPECT_EQ(auth.Handle(DeviceSignIn(key, "device-mint-0000"), "10.0.0.1").result(), http::status::ok);
  EXPECT_EQ(auth.Handle(DeviceSignIn(key, "device-mint-0001", false), "10.0.0.1").result(), http::status::ok);
  // Another address has its own share.
  EXPECT_EQ(auth.Handle(DeviceSignIn(key, "device-mint-0004"), "10.0.0.2").result(), http::status::ok);
}

// With two events per 3600 seconds, "a" at 0 and 10 fills the window and 20 is refused. At 3600
// the event at 0 is exactly one window old and no longer counts, so 10 and 3600 fill it again and
// 3605 is refused. At 3611 the one at 10 has gone too. Refused tries are not recorded: had 3605
// counted, 3600 and 3605 would have blocked 3611.
TEST(PerAddressLimitTest, CountsEventsInASlidingWindowPerAddress) {
  Server::PerAddressLimit limit(2, 3600);
  const struct {
    std::string address;
    double now;
    bool allowed;
  } steps[] = {
      {"a", 0, true},    {"a", 10, true},   {"a", 20, false},   // the third inside the hour
      {"b", 20, true},                                          // another address
      {"a", 3600, true},                                        // the first left the window
      {"a", 3605, false}, {"a", 3611, true},                    // the second left at 3610
      {"a", 3612, false},
  };
  for (const auto& s : steps) EXPECT_EQ(limit.Take(s.address, s.now), s.allowed) << s.address << " at " << s.now;
  // A limit of 0 means no limit, even for a thousand events at the same moment.
  Server::PerAddressLimit unlimited(0, 3600);
  for (int i = 0; i < 1000; ++i) ASSERT_TRUE(unlimited.Take("a", 0));
}
