/*
 * Checks how the JSON readers turn a server's answer into typed values when keys are missing,
 * mistyped or too many, and how Endpoint splits an address and decides on TLS. Nothing here opens
 * a connection: text or json goes in and plain fields come out. The tables print their input on
 * failure, so a broken case names itself.
 */
#include <gtest/gtest.h>

#include "platform/gameserver/Endpoint.h"
#include "platform/gameserver/GameServerJson.h"

using nlohmann::json;

TEST(GameServerJson, MissingOrMistypedKeysReadAsEmpty) {
  struct Case {
    const char* text;
    std::int64_t opCode;
    std::string matchId;
    std::string data;
  };
  // Numbers may come as text and text as numbers: "11" reads as 11 and match_id 5 as "5". Text
  // that is only partly a number gives 0, as does 1e300, which no 64-bit integer can hold; 2.9 is
  // cut to 2. A document that is no object reads as an empty state.
  const Case cases[] = {
      {R"({"match_id": "m", "op_code": 3, "data": "{}"})", 3, "m", "{}"},
      {R"({"op_code": "11"})", 11, "", ""},
      {R"({"op_code": "11x", "match_id": 5})", 0, "5", ""},
      {R"({"op_code": 1e300, "data": [1]})", 0, "", ""},
      {R"({"op_code": 2.9, "presence": "nobody"})", 2, "", ""},
      {R"([1, 2])", 0, "", ""},
      {R"(null)", 0, "", ""},
  };
  for (const auto& c : cases) {
    MatchState s = GameServerJson::ReadMatchState(json::parse(c.text));
    EXPECT_EQ(s.opCode, c.opCode) << c.text;
    EXPECT_EQ(s.matchId, c.matchId) << c.text;
    EXPECT_EQ(s.data, c.data) << c.text;
  }
}

TEST(GameServerJson, ListsAreCutAtTheLimitAndSkipNothingElse) {
  json list = json::array();
  // Builds 50 items more than the limit. The wrong-typed one below keeps its place in the result,
  // so the size must equal the limit exactly.
  for (size_t i = 0; i < GameServerJson::kMaxListItems + 50; ++i) list.push_back({{"id", std::to_string(i)}, {"code", -3}});
  list[1] = 7;  // a wrong-typed item reads as an empty notification
  auto read = GameServerJson::ReadNotificationList({{"notifications", list}, {"cursor", "c2"}});
  ASSERT_EQ(read.notifications.size(), GameServerJson::kMaxListItems);
  EXPECT_EQ(read.notifications[0].code, -3);
  EXPECT_EQ(read.notifications[1].id, "");
  EXPECT_EQ(read.cursor, "c2");
}

TEST(GameServerJson, FriendsAndRecordsReadTheirNestedObjects) {
  auto friends = GameServerJson::ReadFriendList(json::parse(
      R"({"friends": [{"user": {"id": "u2", "display_name": "Ayşe", "online": true, "metadata": "{\"last_time\":5}"}, "state": 2}]})"));
  ASSERT_EQ(friends.friends.size(), 1u);
  EXPECT_EQ(friends.friends[0].user.displayName, "Ayşe");
  EXPECT_TRUE(friends.friends[0].user.online);
  // Metadata is JSON carried inside a string and stays unparsed text.
  EXPECT_EQ(friends.friends[0].user.metadata, R"({"last_time":5})");
  EXPECT_EQ(friends.friends[0].state, 2);
  auto records = GameServerJson::ReadLeaderboardRecordList(
      json::parse(R"({"records": [{"owner_id": "u3", "score": "9000000000", "rank": "1"}]})"));
  ASSERT_EQ(records.records.size(), 1u);
  // The score arrives as text and is larger than 32 bits can hold, so it must be read as a 64-bit
  // number.
  EXPECT_EQ(records.records[0].score, 9'000'000'000);
  EXPECT_EQ(records.records[0].rank, 1);
}

TEST(Endpoint, ReadsServerAddressesAndTellsWhenTlsIsUsed) {
  struct Case {
    const char* url;
    bool ok;
    std::string scheme, host;
    int port;
    bool tls;
  };
  const Case cases[] = {
      {"http://127.0.0.1:7350", true, "http", "127.0.0.1", 7350, false},
      {"http://localhost", true, "http", "localhost", 7350, false},
      {"HTTPS://game.example:443/", true, "https", "game.example", 443, true},
      {"https://127.0.0.1:9000", true, "https", "127.0.0.1", 9000, true},
      {"http://[::1]:8000", true, "http", "::1", 8000, false},
      // A remote host never gets plain TCP: the session token would cross the network in the clear.
      {"http://192.168.1.5:7350", true, "http", "192.168.1.5", 7350, true},
      {"http://127.0.0.1.evil.example", true, "http", "127.0.0.1.evil.example", 7350, true},
      {"ftp://127.0.0.1", false, "", "", 0, false},
      {"127.0.0.1:7350", false, "", "", 0, false},
      {"http://127.0.0.1:0", false, "", "", 0, false},
      {"http://127.0.0.1:99999", false, "", "", 0, false},
      {"http://user:pw@127.0.0.1", false, "", "", 0, false},
  };
  for (const auto& c : cases) {
    auto e = Endpoint::FromUrl(c.url);
    ASSERT_EQ(e.ok(), c.ok) << c.url;
    if (!c.ok) continue;
    EXPECT_EQ(e.value().scheme, c.scheme) << c.url;
    EXPECT_EQ(e.value().host, c.host) << c.url;
    EXPECT_EQ(e.value().port, c.port) << c.url;
    EXPECT_EQ(e.value().UsesTls(), c.tls) << c.url;
  }
}
