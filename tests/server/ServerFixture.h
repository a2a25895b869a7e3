#pragma once
// A whole server core on a fresh database (in-memory SQLite, or a PostgreSQL schema), a fake clock and recording sockets: tests speak
// the same envelopes a client sends and read what the server pushes back.
#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>

#include "FakeScheduler.h"
#include "RecordingPeer.h"
#include "ServerCore.h"
#include "TestDatabase.h"

class ServerFixture : public ::testing::Test {
 protected:
  static Server::ServerConfig TestConfig() {
    Server::ServerConfig config = Server::ServerConfig::Defaults();
    config.botWait = 6;
    config.botDelay = 1;
    config.turnTime = 12;
    config.forfeitTime = 60;
    config.startGrace = 5;
    config.roundGrace = 3;
    return config;
  }

  void SetUp() override { Build(TestConfig()); }

  void Build(const Server::ServerConfig& config) {
    core.reset();
    core = std::make_unique<Server::ServerCore>(config, clock, databasePath.empty() ? TestDatabase::Fresh() : databasePath, "http://test",
                                                [this] { return _random(); });
  }

  struct Player {
    std::string userId;
    std::shared_ptr<RecordingPeer> peer;
  };

  Player NewPlayer(const std::string& deviceId) {
    auto login = core->accounts.LoginDevice(deviceId, true, "", core->config.startingChips);
    Player player{login->account.userId, nullptr};
    Connect(player);
    return player;
  }

  // A fresh socket for the player (a reconnection).
  void Connect(Player& player) {
    player.peer = std::make_shared<RecordingPeer>(player.userId, "session-" + std::to_string(++_sessions));
    core->router.Connected(player.peer);
  }
  void Drop(Player& player) { core->router.Disconnected(*player.peer); }

  // Sends an envelope with a fresh cid and returns the answer envelope.
  nlohmann::json Send(Player& player, nlohmann::json envelope) {
    const std::string cid = std::to_string(++_cid);
    envelope["cid"] = cid;
    const std::size_t before = player.peer->frames.size();
    core->router.Handle(*player.peer, envelope.dump());
    for (std::size_t i = before; i < player.peer->frames.size(); ++i)
      if (player.peer->frames[i].value("cid", "") == cid) return player.peer->frames[i];
    return nullptr;
  }
  nlohmann::json Rpc(Player& player, const std::string& id, const nlohmann::json& payload = nullptr) {
    nlohmann::json body = {{"id", id}};
    if (!payload.is_null()) body["payload"] = payload.dump();
    return Send(player, {{"rpc", body}});
  }
  // The payload text of a successful RPC; fails the test on an error answer.
  std::string RpcPayload(Player& player, const std::string& id, const nlohmann::json& payload = nullptr) {
    auto answer = Rpc(player, id, payload);
    EXPECT_TRUE(answer.contains("rpc")) << answer.dump();
    return answer.contains("rpc") ? answer["rpc"]["payload"].get<std::string>() : std::string();
  }
  nlohmann::json Join(Player& player, const std::string& matchId) {
    return Send(player, {{"match_join", {{"match_id", matchId}, {"metadata", {{"bet", "100"}, {"table_id", "0"}}}}}});
  }
  void MatchData(Player& player, const std::string& matchId, int opCode, const nlohmann::json& data) {
    core->router.Handle(*player.peer,
                        nlohmann::json{{"match_data_send", {{"match_id", matchId}, {"op_code", opCode}, {"data", data.dump()}}}}
                            .dump());
  }
  // Two players searching the same room and target, paired and both joined.
  std::string PairedMatch(Player& a, Player& b, int room = 0, int point = 21) {
    nlohmann::json search = {{"id", std::to_string(room)}, {"point", std::to_string(point)}};
    std::string id = RpcPayload(a, "findcommon", search);
    Join(a, id);
    EXPECT_EQ(RpcPayload(b, "findcommon", search), id);
    Join(b, id);
    return id;
  }
  std::int64_t Chips(const Player& player) { return core->bank.Balance(player.userId); }
  const Server::Match* MatchOf(const std::string& id) { return core->matches.Find(id); }

  FakeScheduler clock;
  std::string databasePath;  // empty: a fresh database of the engine under test; a file for tests that restart the server on it
  std::unique_ptr<Server::ServerCore> core;

 private:
  std::mt19937_64 _random{12345};
  int _sessions = 0;
  int _cid = 0;
};
