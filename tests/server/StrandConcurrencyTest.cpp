// The real server in-process with its matches on several strands: many matches played at once
// over real sockets, ending together, with every chip movement accounted for afterwards (each
// balance equals its ledger, every match paid once, the chips of two humans never change in sum).
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <map>
#include <thread>

#include "FirstCardPlayer.h"
#include "MatchStatePayloads.h"
#include "Protocol.h"
#include "ServerCore.h"
#include "ServerDataDir.h"
#include "TestClient.h"
#include "TestDatabase.h"
#include "net/GameServer.h"

using nlohmann::json;
namespace Op = Protocol::OpCode;

namespace {

constexpr int kStrands = 4;

// One protocol client playing whatever match it is sent to: joins a bot match when the search
// hands it one, throws the first card of its hand on each turn, and may drop its socket once in
// the middle and come back to the match.
struct Gambler : FirstCardPlayer {
  explicit Gambler(int port) : client(port), _port(port) {}

  TestClient client;
  std::string matchId;
  int throws = 0;
  int dropAfterThrows = -1;  // >= 0: close the socket after that many own throws, then come back
  bool cameBack = false;
  std::string failure;

  bool Join(const std::string& id) {
    matchId = id;
    const json answer = client.Call({{"match_join", {{"match_id", id}, {"metadata", json::object()}}}});
    if (!answer.contains("match")) {
      failure = "join refused: " + answer.dump();
      return false;
    }
    return true;
  }

  void Play() {
    for (int frames = 0; frames < 10000 && !record; ++frames) {
      auto frame = client.NextPush(60);
      if (!frame) {
        failure = "no frame for 60 s";
        return;
      }
      if (!frame->contains("match_data")) continue;
      const json& m = (*frame)["match_data"];
      const int op = m["op_code"];
      const json data = json::parse(m["data"].get<std::string>());
      if (op == Op::kBotMatchReady) {
        if (!Join(Wire::BotMatchReady::Read(data).botMatch)) return;
        continue;
      }
      if (m["match_id"] != matchId) continue;
      Apply(op, data, client.userId);
      if (ThrowIfMyTurn(client, matchId) && ++throws == dropAfterThrows && !ComeBack()) return;
    }
    if (!record) failure = "the match did not end";
  }

  // Drops the socket and joins the running match again on a new one: the answer to the join
  // comes first, then the match's state (is_reconnect) from which play goes on.
  bool ComeBack() {
    client.Close();
    const std::string token = client.token;
    if (!client.Connect(token)) {
      failure = "could not connect again";
      return false;
    }
    if (!Join(matchId)) return false;
    for (int frames = 0; frames < 200; ++frames) {
      auto frame = client.NextPush(60);
      if (!frame) break;
      if (!frame->contains("match_data")) continue;
      const json& m = (*frame)["match_data"];
      if (m["match_id"] != matchId) continue;
      const json data = json::parse(m["data"].get<std::string>());
      if (m["op_code"] == Op::kMatchOver) {
        // The match may have ended with the last throw before the drop.
        over = data;
        continue;
      }
      if (m["op_code"] == Op::kRecordChanged) {
        record = data;
        return true;
      }
      if (m["op_code"] != Op::kMatchStart) continue;
      if (!data.value("is_reconnect", false)) {
        failure = "the state after coming back is not a reconnection";
        return false;
      }
      cameBack = true;
      hand = data["player_hand"].get<std::vector<int>>();
      myTurn = data["is_your_turn"];
      if (myTurn && !hand.empty()) {
        client.Send({{"match_data_send",
                      {{"match_id", matchId}, {"op_code", Op::kThrow}, {"data", json{{"thrown_card", hand.front()}}.dump()}}}});
        myTurn = false;
        ++throws;
      }
      return true;
    }
    failure = "no match state after coming back";
    return false;
  }

 private:
  int _port;
};

}  // namespace

class StrandConcurrency : public ::testing::Test {
 protected:
  void Start(double botWait, const std::function<void(Server::ServerConfig&)>& adjust = {}) {
    _dir = ServerDataDir::Fresh("strands");
    Server::ServerConfig config = Server::ServerConfig::Defaults();
    config.listenPort = 0;
    config.dataDir = _dir.string();
    config.database = TestDatabase::ForServer();
    config.botWait = botWait;
    config.botDelay = 0;
    config.startGrace = 0;
    config.roundGrace = 0;
    config.threads = kStrands;  // as many network threads, and as many match strands
    config.requestRate = 0;     // the players throw as fast as the server answers
    config.accountsPerAddressPerHour = 0;  // every player signs in from the loopback address
    if (adjust) adjust(config);
    server = std::make_unique<Server::GameServer>(config);
    port = server->Start();
  }
  void TearDown() override { ServerDataDir::StopAndRemove(server, _dir); }

  std::vector<std::unique_ptr<Gambler>> SignIn(int count, const std::string& prefix) {
    std::vector<std::unique_ptr<Gambler>> players;
    for (int i = 0; i < count; ++i) {
      auto player = std::make_unique<Gambler>(port);
      EXPECT_TRUE(player->client.Authenticate(prefix + "-device-" + std::to_string(1000 + i)));
      EXPECT_TRUE(player->client.Connect(player->client.token));
      players.push_back(std::move(player));
    }
    return players;
  }

  static void PlayAll(std::vector<std::unique_ptr<Gambler>>& players) {
    std::vector<std::thread> threads;
    for (auto& player : players) threads.emplace_back([&player] { player->Play(); });
    for (auto& thread : threads) thread.join();
    for (auto& player : players) EXPECT_EQ(player->failure, "") << player->client.userId;
  }

  // Every account's balance is the sum of its ledger, every match was paid once (two stakes,
  // at most one prize, nothing left running) and each player's last record shows its balance.
  void ExpectBooksBalance(const std::vector<std::unique_ptr<Gambler>>& players, std::size_t matches) {
    std::map<std::string, std::int64_t> balance, ledger;
    std::int64_t running = 0, over = 0, paidTwice = 0, badStakes = 0;
    server->RunOnGameStrand([&](Server::ServerCore& core) {
      for (const auto& player : players) {
        balance[player->client.userId] = core.bank.Balance(player->client.userId);
        ledger[player->client.userId] = core.bank.LedgerSum(player->client.userId);
      }
      auto lock = core.db.Lock();
      auto count = [&](const char* sql) {
        auto s = core.db.Prepare(sql);
        return s.Step() ? s.Int(0) : -1;
      };
      running = count("SELECT COUNT(*) FROM match_money WHERE state = 'running'");
      over = count("SELECT COUNT(*) FROM match_money WHERE state = 'over'");
      paidTwice = count(
          "SELECT COUNT(*) FROM (SELECT ref FROM ledger WHERE reason IN ('prize', 'refund') "
          "GROUP BY ref, user_id HAVING COUNT(*) > 1) AS twice");
      badStakes = count(
          "SELECT COUNT(*) FROM (SELECT ref FROM ledger WHERE reason = 'stake' GROUP BY ref, user_id "
          "HAVING COUNT(*) <> 1) AS odd");
    });
    for (const auto& player : players) {
      const std::string& id = player->client.userId;
      EXPECT_EQ(ledger[id], balance[id]) << id;
      ASSERT_TRUE(player->record) << id;
      EXPECT_EQ((*player->record)["chip"], balance[id]) << id;
    }
    EXPECT_EQ(running, 0);
    EXPECT_EQ(over, static_cast<std::int64_t>(matches));
    EXPECT_EQ(paidTwice, 0);
    EXPECT_EQ(badStakes, 0);
  }

  std::unique_ptr<Server::GameServer> server;
  int port = 0;

 private:
  std::filesystem::path _dir;
};

// Pairs of players, each pair its own match, dealt out over the strands; all play at once, so
// stakes, throws and settlements of different matches overlap, and they end close together.
// Some players drop their socket mid-match and come back through the join, which the match's
// strand answers.
TEST_F(StrandConcurrency, ManyPairsOnManyStrandsEndWithEveryChipAccountedFor) {
  Start(/*botWait=*/300);
  constexpr int kPairs = 12;
  auto players = SignIn(2 * kPairs, "pair");
  const std::int64_t before = 5000 * 2 * kPairs;
  const int targets[] = {21, 51};
  for (int i = 0; i < kPairs; ++i) {
    Gambler& a = *players[2 * i];
    Gambler& b = *players[2 * i + 1];
    const json search = {{"id", std::to_string(i % 2)}, {"point", std::to_string(targets[(i / 2) % 2])}};
    const std::string id = a.client.RpcPayload("findcommon", search);
    ASSERT_FALSE(id.empty());
    ASSERT_EQ(b.client.RpcPayload("findcommon", search), id) << "pair " << i;
    ASSERT_TRUE(a.Join(id));
    ASSERT_TRUE(b.Join(id)) << b.failure;
    if (i % 3 == 0) b.dropAfterThrows = 3 + i;
  }
  PlayAll(players);

  std::int64_t after = 0;
  server->RunOnGameStrand([&](Server::ServerCore& core) {
    for (const auto& player : players) after += core.bank.Balance(player->client.userId);
  });
  EXPECT_EQ(after, before) << "matches between players move chips, they make none";
  int cameBack = 0;
  for (const auto& player : players) cameBack += player->cameBack;
  EXPECT_GT(cameBack, 0) << "a dropped player came back to its running match";
  for (int i = 0; i < kPairs; ++i) {
    const auto& a = *players[2 * i];
    const auto& b = *players[2 * i + 1];
    ASSERT_TRUE(a.over && b.over);
    EXPECT_EQ(a.over->value("winner", ""), b.over->value("winner", "")) << "pair " << i;
  }
  ExpectBooksBalance(players, kPairs);
}

// Lone searchers all get bots at the same moment (one wave of stakes on every strand) and the
// bots answer at once, so the matches also end in a wave: each settled once, each book balanced.
TEST_F(StrandConcurrency, AWaveOfBotMatchesStartsAndEndsTogether) {
  constexpr int kPlayers = 24;
  constexpr int kRooms = 6;
  Start(/*botWait=*/0.3, [](Server::ServerConfig& config) {
    config.rooms.assign(kRooms, Server::Room{"Çaylak", 100, 1000});
  });
  auto players = SignIn(kPlayers, "lone");
  // Each in a room and target of its own, so that no two searchers meet and each gets a bot.
  const int targets[] = {21, 51, 101, 121, 151};
  for (int i = 0; i < kPlayers; ++i) {
    const json search = {{"id", std::to_string(i % kRooms)}, {"point", std::to_string(targets[i / kRooms])}};
    Gambler& player = *players[i];
    const std::string id = player.client.RpcPayload("findcommon", search);
    ASSERT_FALSE(id.empty());
    ASSERT_TRUE(player.Join(id));
  }
  PlayAll(players);

  std::map<std::string, std::int64_t> stakeOf;
  server->RunOnGameStrand([&](Server::ServerCore& core) {
    for (const auto& player : players) {
      auto lock = core.db.Lock();
      auto s = core.db.Prepare("SELECT -amount FROM ledger WHERE user_id = ? AND reason = 'stake'");
      s.Bind(1, player->client.userId);
      if (s.Step()) stakeOf[player->client.userId] = s.Int(0);
    }
  });
  for (const auto& player : players) {
    const std::string& id = player->client.userId;
    ASSERT_TRUE(player->over && player->record) << id;
    const std::string winner = player->over->value("winner", "");
    const std::int64_t stake = stakeOf[id];
    EXPECT_GT(stake, 0) << id;
    // A bot match pays the stake twice to a winning player, and nothing back to a loser.
    const std::int64_t expected = winner.empty() ? 5000 : winner == id ? 5000 + stake : 5000 - stake;
    EXPECT_EQ((*player->record)["chip"], expected) << id;
  }
  ExpectBooksBalance(players, kPlayers);
}
