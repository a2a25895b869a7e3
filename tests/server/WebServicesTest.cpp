// The web side against a whole server core: who may write a stored object.
#include <ctime>

#include "ServerFixture.h"
#include "web/WebServices.h"

namespace http = boost::beast::http;
using nlohmann::json;
using Server::HttpRequest;

class WebServicesTest : public ServerFixture {
 protected:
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

  auto refused = web.Handle(Put(target, other, "overwritten"));
  EXPECT_EQ(refused.result(), http::status::forbidden);
  EXPECT_EQ(json::parse(refused.body())["error"]["code"], 7);
  EXPECT_EQ(Stored("reports", "user/log-1.txt"), "second");
  {
    auto lock = core->db.Lock();
    auto s = core->db.Prepare("SELECT user_id FROM storage_objects WHERE bucket = 'reports' AND path = 'user/log-1.txt'");
    ASSERT_TRUE(s.Step());
    EXPECT_EQ(s.Text(0), *core->tokens.Verify(owner, std::time(nullptr)));
  }
  // The same name in another bucket is another object.
  EXPECT_EQ(web.Handle(Put("/storage/other/user/log-1.txt", other, "mine")).result(), http::status::ok);
}

