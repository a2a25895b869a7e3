// NetworkManager with the real game-server client against a zarvento-server child process on a
// free loopback port: login, losing the server and logging in again, and a search that ends at
// a bot's table where a thrown card comes back accepted.
//
// The main loop runs frames without advancing the virtual clock while the server answers, so no
// timer of the manager (heartbeat, watchdog) moves; the wall limit of WaitFor only stops a broken
// test from hanging.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "Protocol.h"
#include "core/UserModelManager.h"
#include "core/events/DisconnectEvent.h"
#include "core/events/LoginResponse.h"
#include "core/events/MatchFoundEvent.h"
#include "core/persistentlog/Logger.h"
#include "core/TableManager.h"
#include "net/CreateGameResponse.h"
#include "net/NetworkManager.h"
#include "net/NetworkManagerFixture.h"
#include "net/ThrownCardResponse.h"
#include "net/WrongThrowResponse.h"
#include "net/e2e/ServerProcess.h"
#include "platform/bus/EventBus.h"
#include "platform/gameserver/Client.h"
#include "platform/gameserver/GameServerLog.h"
#include "platform/loop/MainLoop.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/PlatformServices.h"
#include "platform/settings/Application.h"
#include "support/ProcessState.h"
#include "support/WaitFor.h"

namespace {

using nmtest::Recorder;
using Orvella::PersistentLog::Logger;

constexpr const char* kServerKey = "e2e-server-key";
// A new account's chips and the default rooms of the server.
constexpr std::int64_t kStartingChips = 5000;
constexpr int kTargetScore = 51;

class NetworkManagerRealServer : public ::testing::Test {
 protected:
  // Quick bots and graces; the player's own turn is long enough that the server never throws
  // for the test.
  NetworkManagerRealServer()
      : server({"--server-key", kServerKey, "--bot-wait", "0.3", "--bot-delay", "0.05", "--turn-time", "120",
                "--start-grace", "0.2", "--round-grace", "0.1", "--threads", "1"}) {}

  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "zarvento-e2e-client-XXXXXX").string();
    ASSERT_NE(::mkdtemp(pattern.data()), nullptr);
    _clientDir = pattern;
    Application::Reset();
    Application::SetPersistentDataPath(_clientDir);  // the device id is made and kept here
    PlayerPrefs::Open(_clientDir + "/prefs.db");
    Logger::ResetRun();
    ASSERT_TRUE(server.Start()) << server.Failure();
  }

  void TearDown() override {
    ProcessState::Reset();  // the scene first: the manager, and with it the socket
    GameServerLog::SetSink(nullptr);
    PlayerPrefs::Close();
    Logger::ResetRun();
    Application::Reset();
    std::error_code ignored;
    if (!_clientDir.empty()) std::filesystem::remove_all(_clientDir, ignored);
  }

  std::shared_ptr<IClient> NewClient() {
    auto made = Client::FromUrl(server.Url(), kServerKey);
    EXPECT_TRUE(made.ok()) << server.Url();
    return made.ok() ? std::shared_ptr<IClient>(std::move(made.value())) : nullptr;
  }

  // The manager on a scene object; it starts and connects on the next frame.
  void StartManager() {
    nm = GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
    nm->UseClient(NewClient());
  }

  std::string LogText() const {
    std::ifstream in(Logger::LogFilePath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  int LoggedCount(const std::string& line) const {
    const std::string text = LogText();
    const std::string needle = "Zarvento : " + line;
    int count = 0;
    for (auto at = text.find(needle); at != std::string::npos; at = text.find(needle, at + needle.size())) ++count;
    return count;
  }
  bool Logged(const std::string& line) const { return LoggedCount(line) > 0; }

  ProcessState state;
  ServerProcess server;
  NetworkManager* nm = nullptr;

 private:
  std::string _clientDir;
};

TEST_F(NetworkManagerRealServer, LoginLogsTheUserAndFillsTheRecordAndTheRoomCatalogue) {
  Recorder<LoginResponse> logins;
  StartManager();
  ASSERT_TRUE(WaitFor([&] { return logins.count() == 1; })) << LogText();

  ASSERT_TRUE(nm->Session());
  const std::string userId = nm->Session()->UserId();
  ASSERT_FALSE(userId.empty());
  EXPECT_TRUE(nm->IsConnected());
  EXPECT_TRUE(Logged("Connected : " + userId)) << LogText();
  EXPECT_TRUE(Logged("User Data: ")) << LogText();
  EXPECT_EQ(LogText().find(nm->Session()->Token()), std::string::npos) << "the session token is never logged";

  EXPECT_EQ(UserModelManager::UserId(), userId);
  EXPECT_EQ(UserModelManager::Chips(), kStartingChips);
  EXPECT_EQ(UserModelManager::GetPlayerStatus(), PlayerStatus::Online);

  std::vector<std::string> names;
  std::vector<std::int64_t> bets;
  for (const auto& table : TableManager::Tables()) {
    names.push_back(table.TableName());
    bets.push_back(table.Bet());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"Çaylak", "Amatör", "Usta", "Şampiyon"}));
  EXPECT_EQ(bets, (std::vector<std::int64_t>{100, 1000, 10000, 100000}));
}

TEST_F(NetworkManagerRealServer, StoppedServerShowsTheLossAndReconnectLogsInAgainOnceItIsBack) {
  Recorder<LoginResponse> logins;
  StartManager();
  ASSERT_TRUE(WaitFor([&] { return logins.count() == 1; })) << LogText();
  const std::string userId = nm->Session()->UserId();
  const std::string token = nm->Session()->Token();

  Recorder<DisconnectEvent> disconnects;
  server.Stop();
  auto lossShown = [&] {
    for (const auto& event : disconnects.events)
      if (event.IsShow()) return true;
    return false;
  };
  ASSERT_TRUE(WaitFor(lossShown)) << LogText();
  EXPECT_FALSE(nm->IsConnected());
  EXPECT_EQ(UserModelManager::GetPlayerStatus(), PlayerStatus::Offline);
  EXPECT_TRUE(Logged("Disconnect : " + userId)) << LogText();

  // Same data folder; same port unless another process took it meanwhile.
  const int port = server.Port();
  if (!server.Start(port)) {
    ASSERT_TRUE(server.Start()) << server.Failure();
    nm->UseClient(NewClient());
  }
  nm->Reconnect();
  ASSERT_TRUE(WaitFor([&] { return logins.count() == 2; })) << LogText();
  EXPECT_TRUE(nm->IsConnected());
  EXPECT_EQ(nm->Session()->Token(), token) << "the unexpired session is reused";
  EXPECT_EQ(LoggedCount("Connected : " + userId), 2) << LogText();
  EXPECT_EQ(UserModelManager::UserId(), userId);
  EXPECT_EQ(UserModelManager::Chips(), kStartingChips);
  EXPECT_EQ(UserModelManager::GetPlayerStatus(), PlayerStatus::Online);
}

TEST_F(NetworkManagerRealServer, SearchIsRoutedToABotAndACardThrownOnOurTurnComesBackAccepted) {
  Recorder<LoginResponse> logins;
  Recorder<MatchFoundEvent> found;
  Recorder<CreateGameResponse> starts;
  Recorder<ThrownCardResponse> thrown;
  Recorder<WrongThrowResponse> refused;
  StartManager();
  ASSERT_TRUE(WaitFor([&] { return logins.count() == 1; })) << LogText();
  const std::string me = nm->Session()->UserId();
  // The room that suits a new account's chips (the cheapest one would be too cheap for them).
  const auto room = TableManager::GetSuitable();
  ASSERT_TRUE(room);

  nm->FindMatch(room->Id(), kTargetScore);
  // The start can overtake the answer to the join: wait for both.
  ASSERT_TRUE(WaitFor([&] {
    return starts.count() == 1 && nm->MatchInfo() && nm->MatchInfo()->matchId == starts.last().MatchId();
  })) << LogText();

  const CreateGameResponse start = starts.last();
  const std::string botMatch = start.MatchId();
  ASSERT_EQ(found.count(), 2u) << "the search's match, then the bot's";
  EXPECT_NE(found.events[0].MatchId(), botMatch);
  EXPECT_EQ(found.events[1].MatchId(), botMatch);
  EXPECT_TRUE(Logged("Game Routing To Bot. Id : " + botMatch)) << LogText();
  EXPECT_TRUE(start.BotModel().has_value());
  EXPECT_FALSE(start.IsReconnect());
  EXPECT_NE(start.OpponentId(), me);
  EXPECT_EQ(start.TableId(), room->Id());
  EXPECT_EQ(start.GamePoint(), kTargetScore);
  EXPECT_EQ(start.MyChips(), std::to_string(kStartingChips - room->Bet())) << "the stake is taken once";
  const std::vector<int> hand = start.GetCardList();
  ASSERT_EQ(hand.size(), 4u);
  for (int card : hand) EXPECT_TRUE(Protocol::IsValidCard(card)) << card;

  if (!start.IsMyTurn()) {
    ASSERT_TRUE(WaitFor([&] { return thrown.count() == 1; })) << LogText();
    EXPECT_EQ(thrown.last().getPlayerId(), start.OpponentId()) << "the bot throws first";
  }
  const size_t before = thrown.count();
  nm->ThrowCard(hand.front());
  auto mineBack = [&] {
    for (size_t i = before; i < thrown.count(); ++i)
      if (thrown.events[i].getPlayerId() == me) return true;
    return false;
  };
  ASSERT_TRUE(WaitFor(mineBack)) << LogText();
  EXPECT_EQ(thrown.events[before].getPlayerId(), me) << "nobody throws between our turn and our card";
  EXPECT_EQ(thrown.events[before].getCardNo(), hand.front());
  EXPECT_EQ(refused.count(), 0u);
  EXPECT_TRUE(Logged("RES : OPCODE : 3 Message Received : ")) << LogText();
}

}  // namespace
