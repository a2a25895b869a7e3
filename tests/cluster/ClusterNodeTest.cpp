// The cluster's bus against a real redis-server (tests/server/redis.sh starts it; its address is
// in the file ZARVENTO_TEST_REDIS names): the Redis connection itself, then two nodes in one
// process, each a whole server core on one shared database with its own fake clock, whose
// players reach each other through Redis.
#include <gtest/gtest.h>

#include <condition_variable>
#include <deque>
#include <filesystem>
#include <fstream>
#include <functional>
#include <mutex>
#include <random>

#include "FakeScheduler.h"
#include "RecordingPeer.h"
#include "ServerCore.h"
#include "cluster/ClusterNode.h"
#include "cluster/RedisClient.h"
#include "MatchRpcPayloads.h"
#include "match/Match.h"

using nlohmann::json;
using Server::RedisAddress;
using Server::RedisClient;

namespace {

RedisAddress TestRedis(int db) {
  const char* file = std::getenv("ZARVENTO_TEST_REDIS");
  std::string uri, password;
  if (file) {
    std::ifstream in(file);
    std::getline(in, uri);
    std::ifstream secret(std::filesystem::path(file).parent_path() / "password");
    std::getline(secret, password);
  }
  auto address = RedisAddress::Parse(uri);
  if (!address) {
    ADD_FAILURE() << "no Redis address in ZARVENTO_TEST_REDIS (did redis.start run?)";
    return RedisAddress{"127.0.0.1", 1, 0};
  }
  address->db = db;  // each test in a database of its own, emptied first
  address->password = password;
  RedisClient(*address).Command({"FLUSHDB"});
  return *address;
}

// Work the bus listener posts, run on the test's thread when it pumps.
class GameQueue {
 public:
  void Post(std::function<void()> work) {
    std::lock_guard lock(_mutex);
    _work.push_back(std::move(work));
    _ready.notify_all();
  }
  // Runs what was posted, waiting a little for something when nothing was.
  void RunPending() {
    std::unique_lock lock(_mutex);
    _ready.wait_for(lock, std::chrono::milliseconds(20), [this] { return !_work.empty(); });
    auto work = std::move(_work);
    _work.clear();
    lock.unlock();
    for (auto& item : work) item();
  }

 private:
  std::mutex _mutex;
  std::condition_variable _ready;
  std::deque<std::function<void()>> _work;
};

TEST(RedisAddressTest, ReadsOnlyRedisUrls) {
  struct Case {
    const char* url;
    bool ok;
    const char* host;
    int port;
    int db;
  } cases[] = {
      {"redis://127.0.0.1:6380", true, "127.0.0.1", 6380, 0},
      {"redis://cache.internal", true, "cache.internal", 6379, 0},
      {"redis://10.0.0.5:7000/3", true, "10.0.0.5", 7000, 3},
      {"redis://host:0", false, "", 0, 0},
      {"redis://host:70000", false, "", 0, 0},
      {"redis://host:12ab", false, "", 0, 0},
      {"redis://:6379", false, "", 0, 0},
      {"redis://user:secret@host:6379", false, "", 0, 0},
      {"redis://host:6379/x", false, "", 0, 0},
      {"http://host:6379", false, "", 0, 0},
      {"", false, "", 0, 0},
  };
  for (const auto& c : cases) {
    auto address = RedisAddress::Parse(c.url);
    ASSERT_EQ(address.has_value(), c.ok) << c.url;
    if (!c.ok) continue;
    EXPECT_EQ(address->host, c.host) << c.url;
    EXPECT_EQ(address->port, c.port) << c.url;
    EXPECT_EQ(address->db, c.db) << c.url;
  }
}

TEST(RedisClientTest, ArgumentsAreDataNeverCommands) {
  RedisClient redis(TestRedis(1));
  redis.Command({"SET", "guard", "kept"});
  // A value and a key shaped like the protocol and like commands stay what they are.
  const std::string hostile = "x\r\n*1\r\n$8\r\nFLUSHALL\r\n FLUSHDB \"quoted\" \0tail";
  const std::string withNul(hostile.c_str(), hostile.size());
  redis.Command({"SET", "key with spaces\r\n", withNul});
  EXPECT_EQ(redis.Command({"GET", "key with spaces\r\n"}).text, withNul);
  EXPECT_EQ(redis.Command({"GET", "guard"}).text, "kept");
  EXPECT_TRUE(redis.Command({"GET", "missing"}).IsNil());
  EXPECT_EQ(redis.Command({"RPUSH", "list", "a", "b"}).integer, 2);
  auto list = redis.Command({"LRANGE", "list", "0", "-1"});
  ASSERT_EQ(list.list.size(), 2u);
  EXPECT_EQ(list.list[1].text, "b");
  EXPECT_THROW(redis.Command({"INCR", "guard"}), std::runtime_error);  // an error reply is an error
  EXPECT_EQ(redis.Command({"GET", "guard"}).text, "kept");             // and the connection still serves
}

TEST(RedisClientTest, SubscriberHearsEveryMessageInOrderFromItsStart) {
  const auto address = TestRedis(2);
  std::mutex mutex;
  std::condition_variable heard;
  std::vector<std::pair<std::string, std::string>> messages;
  Server::RedisSubscriber subscriber(address, {"one", "two"}, [&](const std::string& channel, const std::string& text) {
    std::lock_guard lock(mutex);
    messages.emplace_back(channel, text);
    heard.notify_all();
  });
  RedisClient redis(address);
  // Subscribed before the constructor returned: nothing published afterwards is missed.
  EXPECT_EQ(redis.Command({"PUBLISH", "one", "first"}).integer, 1);
  redis.Command({"PUBLISH", "elsewhere", "not for it"});
  redis.Command({"PUBLISH", "two", std::string("second\0part", 11)});
  redis.Command({"PUBLISH", "one", "third"});
  std::unique_lock lock(mutex);
  ASSERT_TRUE(heard.wait_for(lock, std::chrono::seconds(10), [&] { return messages.size() >= 3; }));
  const std::vector<std::pair<std::string, std::string>> expected = {
      {"one", "first"}, {"two", std::string("second\0part", 11)}, {"one", "third"}};
  EXPECT_EQ(messages, expected);
  lock.unlock();
  subscriber.Stop();
  EXPECT_EQ(redis.Command({"PUBLISH", "one", "after"}).integer, 0);  // it left the channel
}

TEST(RedisClientTest, AWrongPasswordStopsTheStartInsteadOfHanging) {
  const auto address = TestRedis(3);
  ASSERT_FALSE(address.password.empty()) << "the test Redis has a password";
  for (const std::string password : {"", "wrong"}) {
    auto refused = address;
    refused.password = password;
    EXPECT_THROW(RedisClient{refused}, std::runtime_error) << "password '" << password << "'";
    EXPECT_THROW(Server::RedisSubscriber(refused, {"one", "two"}, [](const std::string&, const std::string&) {}),
                 std::runtime_error)
        << "password '" << password << "'";
  }
}

class ClusterNodeTest : public ::testing::Test {
 protected:
  struct Node {
    FakeScheduler clock;
    GameQueue queue;
    std::unique_ptr<Server::ServerCore> core;
    std::unique_ptr<Server::ClusterNode> cluster;
  };
  struct Player {
    std::string userId;
    std::shared_ptr<RecordingPeer> peer;
    Node* node = nullptr;
  };

  void SetUp() override {
    databasePath = (std::filesystem::path(::testing::TempDir()) /
                    ("cluster-" + std::to_string(std::random_device{}()) + ".db")).string();
  }
  void TearDown() override {
    for (auto* node : {&n1, &n2}) Kill(*node);
    std::filesystem::remove(databasePath);
  }

  void Start(Node& node, const std::string& name, const RedisAddress& bus) {
    node.core = std::make_unique<Server::ServerCore>(Server::ServerConfig::Defaults(), node.clock, databasePath,
                                                     "http://test", [this] { return _random(); });
    node.cluster = std::make_unique<Server::ClusterNode>(
        *node.core, node.clock, bus, name + "-" + std::to_string(std::random_device{}()),
        [&node](std::function<void()> work) { node.queue.Post(std::move(work)); });
    node.core->hub.SetCluster(node.cluster.get());
    node.cluster->Start();
  }
  // A node that stops without a word (its process killed): no goodbye in Redis.
  void Kill(Node& node) {
    node.cluster.reset();
    node.core.reset();
  }

  Player Connect(Node& node, const std::string& device) {
    auto login = node.core->accounts.LoginDevice(device, true, "", node.core->config.startingChips);
    Player player{login->account.userId, nullptr, &node};
    Reconnect(player, node);
    return player;
  }
  void Reconnect(Player& player, Node& node) {
    player.node = &node;
    player.peer = std::make_shared<RecordingPeer>(player.userId, "session-" + std::to_string(++_sessions));
    node.cluster->Connected(player.peer);
  }
  // Sends an envelope through the player's node as its socket would; the answer may come back
  // through the bus.
  json Send(Player& player, json envelope) {
    const std::string cid = std::to_string(++_cid);
    envelope["cid"] = cid;
    player.node->cluster->Message(player.peer, envelope.dump());
    json answer;
    auto answered = [&] {
      for (const auto& frame : player.peer->frames)
        if (frame.value("cid", "") == cid) answer = frame;
      return !answer.is_null();
    };
    PumpUntil(answered);
    return answer;
  }
  json Search(Player& player) {
    return Send(player, {{"rpc", {{"id", "findcommon"}, {"payload", json{{"id", "0"}, {"point", "21"}}.dump()}}}});
  }
  json Join(Player& player, const std::string& matchId) {
    return Send(player, {{"match_join", {{"match_id", matchId}, {"metadata", {{"bet", "100"}, {"table_id", "0"}}}}}});
  }
  // Runs both nodes' bus work until `done`, or gives up after 10 s of real time: Redis on the
  // loopback delivers in well under that, so a give-up is a message that never came.
  void PumpUntil(const std::function<bool()>& done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < end)
      for (auto* node : {&n1, &n2})
        if (node->core) node->queue.RunPending();
  }
  static std::string MatchIdOf(const json& answer) {
    return answer.contains("rpc") ? answer["rpc"]["payload"].get<std::string>() : "";
  }

  std::string databasePath;
  Node n1, n2;

 private:
  std::mt19937_64 _random{777};
  int _sessions = 0;
  int _cid = 0;
};

// Two nodes on one bus and one database; a player on each, A searching first.
class ClusterMatchTest : public ClusterNodeTest {
 protected:
  void StartBoth(int db) {
    bus = TestRedis(db);
    Start(n1, "n1", bus);
    Start(n2, "n2", bus);
    a = Connect(n1, "device-a");
    b = Connect(n2, "device-b");
  }
  // A searches on n1, B on n2: B's search is served where A's waits, and both join there.
  std::string PlayOnFirstNode() {
    const std::string id = MatchIdOf(Search(a));
    EXPECT_FALSE(id.empty());
    EXPECT_TRUE(Join(a, id).contains("match"));
    EXPECT_EQ(MatchIdOf(Search(b)), id);
    EXPECT_TRUE(Join(b, id).contains("match"));
    return id;
  }
  std::int64_t LedgerSum(Server::ServerCore& core, const std::string& userId) {
    auto lock = core.db.Lock();
    auto s = core.db.Prepare("SELECT COALESCE(SUM(amount), 0) FROM ledger WHERE user_id = ?");
    s.Bind(1, userId);
    return s.Step() ? s.Int(0) : -1;
  }
  int LedgerRows(Server::ServerCore& core, const std::string& matchId, const std::string& reason) {
    auto lock = core.db.Lock();
    auto s = core.db.Prepare("SELECT COUNT(*) FROM ledger WHERE ref = ? AND reason = ?");
    s.Bind(1, matchId).Bind(2, reason);
    return s.Step() ? static_cast<int>(s.Int(0)) : -1;
  }
  RedisAddress bus;
  Player a, b;
};

TEST_F(ClusterMatchTest, PushesPresenceAndStatusReachPlayersOnTheOtherNode) {
  StartBoth(10);
  auto presence = n1.core->hub.PresenceOfUser(b.userId);
  ASSERT_TRUE(presence.has_value());
  EXPECT_EQ(presence->sessionId, b.peer->SessionId());

  n1.core->hub.PushToUser(b.userId, "notifications", {{"notifications", json::array({{{"code", -2}}})}});
  PumpUntil([&] { return !b.peer->Pushes("notifications").empty(); });
  ASSERT_EQ(b.peer->Pushes("notifications").size(), 1u);
  EXPECT_EQ(b.peer->Pushes("notifications")[0]["notifications"][0]["code"], -2);
  EXPECT_TRUE(a.peer->Pushes("notifications").empty());

  auto followed = Send(a, {{"status_follow", {{"user_ids", {b.userId}}}}});
  ASSERT_TRUE(followed.contains("status")) << followed.dump();
  ASSERT_EQ(followed["status"]["presences"].size(), 1u);
  EXPECT_EQ(followed["status"]["presences"][0]["user_id"], b.userId);

  Send(b, {{"status_update", {{"status", R"({"status":"lobby"})"}}}});
  PumpUntil([&] { return !a.peer->Pushes("status_presence_event").empty(); });
  ASSERT_EQ(a.peer->Pushes("status_presence_event").size(), 1u);
  EXPECT_EQ(a.peer->Pushes("status_presence_event")[0]["joins"][0]["status"], R"({"status":"lobby"})");

  b.node->cluster->Disconnected(*b.peer);
  PumpUntil([&] { return a.peer->Pushes("status_presence_event").size() >= 2; });
  ASSERT_EQ(a.peer->Pushes("status_presence_event").size(), 2u);
  EXPECT_EQ(a.peer->Pushes("status_presence_event")[1]["leaves"][0]["user_id"], b.userId);
  EXPECT_FALSE(n1.core->hub.PresenceOfUser(b.userId).has_value());
}

TEST_F(ClusterMatchTest, TheOnlineCountIsEveryNodesPlayers) {
  StartBoth(15);
  auto ccu = [&](Player& player) {
    auto answer = Send(player, {{"rpc", {{"id", "ccu"}}}});
    return json::parse(answer["rpc"]["payload"].get<std::string>())["ccu"];
  };
  n1.cluster->Beat();
  EXPECT_EQ(ccu(a), 2);
  b.node->cluster->Disconnected(*b.peer);
  n1.cluster->Beat();
  EXPECT_EQ(ccu(a), 1);
  // A dead node's players are no longer counted once it is taken over.
  auto c = Connect(n2, "device-c");
  n1.cluster->Beat();
  EXPECT_EQ(ccu(a), 2);
  // n2 dies: its liveness key runs out, and n1's next heartbeat takes it over.
  RedisClient(bus).Command({"DEL", "zarvento:alive:" + n2.cluster->Name()});
  Kill(n2);
  n1.cluster->Beat();
  EXPECT_EQ(ccu(a), 1);
}

TEST_F(ClusterMatchTest, SearchersOnTwoNodesPlayOneMatchWhereTheFirstWaited) {
  StartBoth(11);
  const std::string id = PlayOnFirstNode();
  const Server::Match* match = n1.core->matches.Find(id);
  ASSERT_NE(match, nullptr);
  EXPECT_EQ(match->GetState(), Server::Match::State::Running);
  EXPECT_EQ(n2.core->matches.Find(id), nullptr);
  EXPECT_EQ(n1.core->bank.RunningStakes(id).size(), 2u);
  // The match's pushes to B travel back to B's socket on n2.
  PumpUntil([&] { return !b.peer->OpCodes().empty(); });
  EXPECT_EQ(b.peer->OpCodes(), a.peer->OpCodes());
  // The login data on n2 names the match that runs on n1.
  auto login = Send(b, {{"rpc", {{"id", "get_login_data"}, {"payload", "{}"}}}});
  ASSERT_TRUE(login.contains("rpc")) << login.dump();
  EXPECT_NE(login["rpc"]["payload"].get<std::string>().find(id), std::string::npos);

  // B's socket closes on n2: on n1 B is away from the match.
  b.node->cluster->Disconnected(*b.peer);
  auto away = [&] {
    for (const auto& seat : n1.core->matches.Find(id)->Seats())
      if (seat.userId == b.userId) return !seat.present;
    return false;
  };
  PumpUntil(away);
  EXPECT_TRUE(away());
}

TEST_F(ClusterMatchTest, TablesAndFriendTablesOfOneNodeAreFoundFromTheOther) {
  StartBoth(13);
  auto rpc = [&](Player& player, const std::string& id, const json& payload) {
    return Send(player, {{"rpc", {{"id", id}, {"payload", payload.dump()}}}});
  };
  // A's lobby table on n1 is in B's list on n2 once n1's heartbeat published it, and B sits at it.
  const std::string table = MatchIdOf(rpc(a, "create_match", {{"id", "0"}, {"bet", "100"}, {"point", "21"}}));
  ASSERT_FALSE(table.empty());
  ASSERT_TRUE(Join(a, table).contains("match"));
  n1.cluster->Beat();
  auto listed = rpc(b, "list_match", {{"id", 0}});
  ASSERT_TRUE(listed.contains("rpc")) << listed.dump();
  auto tables = Wire::OpenTables::Read(json::parse(listed["rpc"]["payload"].get<std::string>()));
  ASSERT_EQ(tables.matches.size(), 1u);
  EXPECT_EQ(tables.matches[0].matchId, table);
  EXPECT_TRUE(Join(b, table).contains("match"));
  EXPECT_EQ(n1.core->matches.Find(table)->GetState(), Server::Match::State::Running);

  // C on n1 opens a table for D; D's call on n2 finds that table, not a new one on n2.
  Player c = Connect(n1, "device-c");
  Player d = Connect(n2, "device-d");
  const std::string friendTable = MatchIdOf(rpc(c, "playWithFriend", {{"id", "0"}, {"uid", d.userId}}));
  ASSERT_FALSE(friendTable.empty());
  ASSERT_TRUE(Join(c, friendTable).contains("match"));
  EXPECT_EQ(MatchIdOf(rpc(d, "playWithFriend", {{"id", "0"}, {"uid", c.userId}})), friendTable);
  EXPECT_TRUE(Join(d, friendTable).contains("match"));
  EXPECT_EQ(n1.core->matches.Find(friendTable)->GetState(), Server::Match::State::Running);
  EXPECT_EQ(n2.core->matches.MatchCount(), 0u);
}

TEST_F(ClusterMatchTest, LiveNodeResumesTheMatchOfADeadNodeWithNoChipLost) {
  StartBoth(12);
  const std::string id = PlayOnFirstNode();
  PumpUntil([&] { return !b.peer->OpCodes().empty(); });
  const std::int64_t chipsA = n1.core->bank.Balance(a.userId);
  const std::int64_t chipsB = n1.core->bank.Balance(b.userId);

  // n1 dies: its liveness key runs out, and n2's next heartbeat notices.
  RedisClient(bus).Command({"DEL", "zarvento:alive:" + n1.cluster->Name()});
  Kill(n1);
  n2.cluster->Beat();

  const Server::Match* match = n2.core->matches.Find(id);
  ASSERT_NE(match, nullptr) << "n2 did not take the match over";
  EXPECT_EQ(match->GetState(), Server::Match::State::Running);
  EXPECT_TRUE(b.peer->closed) << "B's socket, whose match was on n1, stays open";
  EXPECT_EQ(LedgerRows(*n2.core, id, "refund"), 0);

  // Both come back through n2 and find the match.
  Reconnect(a, n2);
  Reconnect(b, n2);
  auto login = Send(a, {{"rpc", {{"id", "get_login_data"}, {"payload", "{}"}}}});
  ASSERT_TRUE(login.contains("rpc")) << login.dump();
  EXPECT_NE(login["rpc"]["payload"].get<std::string>().find(id), std::string::npos);
  EXPECT_TRUE(Join(a, id).contains("match"));
  EXPECT_TRUE(Join(b, id).contains("match"));
  EXPECT_EQ(n2.core->bank.Balance(a.userId), chipsA);
  EXPECT_EQ(n2.core->bank.Balance(b.userId), chipsB);
  EXPECT_EQ(LedgerSum(*n2.core, a.userId), chipsA);
  EXPECT_EQ(LedgerSum(*n2.core, b.userId), chipsB);
  EXPECT_EQ(LedgerRows(*n2.core, id, "stake"), 2);
}

TEST_F(ClusterMatchTest, ATakeoverRefundsOnlyTheDeadNodesMatchesThatCannotResume) {
  StartBoth(14);
  const std::string lost = PlayOnFirstNode();  // on n1
  // A running match of the live node n2, between two players of its own.
  Player c = Connect(n2, "device-c");
  Player d = Connect(n2, "device-d");
  auto search = [&](Player& p) {
    return MatchIdOf(Send(p, {{"rpc", {{"id", "findcommon"}, {"payload", json{{"id", "1"}, {"point", "21"}}.dump()}}}}));
  };
  const std::string kept = search(c);
  ASSERT_FALSE(kept.empty());
  Join(c, kept);
  ASSERT_EQ(search(d), kept);
  Join(d, kept);
  ASSERT_EQ(n2.core->matches.Find(kept)->GetState(), Server::Match::State::Running);
  const std::int64_t chipsC = n2.core->bank.Balance(c.userId);

  // n1 dies and its match's saved state is gone (say, unreadable): the stakes come back, once.
  n1.core->matchStore.Remove(lost);
  RedisClient(bus).Command({"DEL", "zarvento:alive:" + n1.cluster->Name()});
  Kill(n1);
  n2.cluster->Beat();
  n2.cluster->Beat();  // a second look changes nothing

  EXPECT_EQ(n2.core->matches.Find(lost), nullptr);
  EXPECT_EQ(LedgerRows(*n2.core, lost, "refund"), 2);
  EXPECT_EQ(LedgerSum(*n2.core, a.userId), n2.core->bank.Balance(a.userId));
  EXPECT_EQ(LedgerSum(*n2.core, b.userId), n2.core->bank.Balance(b.userId));
  // n2's own match plays on, its stakes untouched.
  ASSERT_NE(n2.core->matches.Find(kept), nullptr);
  EXPECT_EQ(n2.core->matches.Find(kept)->GetState(), Server::Match::State::Running);
  EXPECT_EQ(LedgerRows(*n2.core, kept, "refund"), 0);
  EXPECT_EQ(n2.core->bank.RunningStakes(kept).size(), 2u);
  EXPECT_EQ(n2.core->bank.Balance(c.userId), chipsC);
}

}  // namespace
