/*
 * Gives network tests a complete environment that can be driven by hand: a manager wired to
 * recording fakes, a scripted server and a loop that moves only when told to. SetUp builds a
 * private data folder and scripts default answers with which a plain login succeeds; a test
 * changes those answers through Server(), then calls StartManager, then alternates between acting
 * and Run. Results are read from the Recorder objects, from the public fields of the fakes, from
 * the bodies the last socket sent, and from the log file. TearDown resets the process-wide
 * services so that the next test begins anew.
 */
#pragma once
// A NetworkManager on a one-object scene, talking to the scripted in-memory game server, with
// the virtual clock, a fresh preference file and log folder, and recorders for the bus events.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/UserModelManager.h"
#include "core/persistentlog/Logger.h"
#include "economy/IAdManager.h"
#include "economy/ICampaignManager.h"
#include "economy/IDailyBonusManager.h"
#include "economy/IFTManager.h"
#include "core/TableManager.h"
#include "net/ILobbyTableList.h"
#include "net/INetworkScreens.h"
#include "net/NetworkManager.h"
#include "platform/bus/EventBus.h"
#include "platform/gameserver/GameServerLog.h"
#include "platform/gameserver/ScriptedClient.h"
#include "platform/loop/MainLoop.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/PlatformServices.h"
#include "platform/settings/Application.h"
#include "platform/settings/BuildSettings.h"
#include "social/IShareManager.h"
#include "support/ProcessState.h"

namespace nmtest {

// Every event of type T posted while it lives, in order.
template <class T>
class Recorder {
 public:
  // Registers its own address with the bus, so a recorder has to stay where it was built until the
  // destructor unsubscribes it.
  Recorder() { EventBus::Instance().Subscribe(this, &Recorder::On); }
  ~Recorder() { EventBus::Instance().UnsubscribeAll(this); }
  // Keeps a copy of the event, so it can be examined long after the post has returned.
  void On(const T& event) {
    events.push_back(event);
    if (sequence) sequence->push_back(name);
  }
  size_t count() const { return events.size(); }
  // Needs at least one recorded event; assert on count() first when that is in doubt.
  const T& last() const { return events.back(); }

  std::vector<T> events;
  // Optional list shared by several recorders to show order across event types. It is not owned
  // and has to outlive the posts.
  std::vector<std::string>* sequence = nullptr;
  std::string name;
};

// Reports no rewarded video as loaded and drops the callbacks of the show calls without running
// them. The setters just store what they were given.
struct FakeAdManager : IAdManager {
  void RemoveAds() override { ++removeAds; }
  bool IsRewardedVideoLoaded() const override { return false; }
  void ShowInterstitial(bool, std::function<void(bool)>) override {}
  void ShowVideoForLastChance(long long, bool, std::function<void(bool)>) override {}
  void ShowVideoForViewer(std::function<void(bool)>) override {}
  void SetAdCountLimit(int limit) override { adCountLimit = limit; }
  void SetReplaceVideoValue(bool value) override { replaceVideo = value; }
  void SetShowAdInfo(bool value) override { showAdInfo = value; }
  void SetAdPrize(int prize) override { adPrize = prize; }
  int removeAds = 0;
  // Empty until the setter is called, so a test can tell "never set" from a value such as 0 or
  // false.
  std::optional<int> adCountLimit, adPrize;
  std::optional<bool> replaceVideo, showAdInfo;
};

struct FakeFTManager : IFTManager {
  bool IsFresh() const override { return fresh; }
  void SetCanShowSpecialOffer(bool value) override { specialOffer = value; }
  void ShowTosPp() override { calls.push_back("ShowTosPp"); }
  void StartSequence() override { calls.push_back("StartSequence"); }
  // Also clears the flag, so the manager sees IsFresh() turn false within the same run, and the
  // order of the three calls stays readable in the list.
  void SetNotFresh() override {
    calls.push_back("SetNotFresh");
    fresh = false;
  }
  bool fresh = false;
  std::optional<bool> specialOffer;
  std::vector<std::string> calls;
};

struct FakeCampaignManager : ICampaignManager {
  // A call without text is stored as an empty optional, which differs from no call at all, when
  // the list stays empty.
  void SetEndTimeOfSpecialOffer(const std::optional<std::string>& text) override { offerTimes.push_back(text); }
  bool IsActive() const override { return false; }
  std::vector<std::optional<std::string>> offerTimes;
};

struct FakeDailyBonusManager : IDailyBonusManager {
  void SetRatio(float value) override { ratio = value; }
  std::optional<float> ratio;
};

struct FakeShareManager : IShareManager {
  void Share() override {}
};

struct FakeScreens : INetworkScreens {
  void ShowTableSelect() override { ++showTableSelect; }
  // Stores the argument of each call, so both the number of returns and their kind can be checked.
  void ReturnToLobby(bool quitMatchmaking) override { returnToLobby.push_back(quitMatchmaking); }
  int showTableSelect = 0;
  std::vector<bool> returnToLobby;
};

struct FakeLobbyTableList : ILobbyTableList {
  void SetLobbyTableList(const std::string& json) override { lists.push_back(json); }
  std::vector<std::string> lists;
};

struct FakeCloudStorage : ICloudStorage {
  void SetAuthToken(std::string token) override { authToken = std::move(token); }
  // Answers at once with a finished future and keeps only the name and size of the upload. Set
  // succeed to false to get an error with code 403 instead.
  Future<Unit> Upload(const std::string& name, std::vector<unsigned char> bytes) override {
    names.push_back(name);
    sizes.push_back(bytes.size());
    return MakeReadyFuture<Unit>(succeed ? Result<Unit>(Unit{}) : Result<Unit>(Error{"refused", 403}));
  }
  std::string authToken;
  std::vector<std::string> names;
  std::vector<size_t> sizes;
  bool succeed = true;
};

// Builds the answer to "get_login_data" with three tables, one stored record owned by userId, and
// "daily_bonus" 0. Pass chips or an id to vary it, or edit the returned JSON.
inline nlohmann::json LoginData(std::int64_t chips = 5000, const std::string& userId = "u1") {
  return {{"user_data",
           {{"chip", chips},
            {"user_name", "Ali"},
            {"daily_bonus", 0},
            {"tables", {"Çaylak-100-1000", "Usta-1000-5000", "Kral-10000-50000"}},
            {"data", {{{"user_id", userId}, {"create_time", "1700000000"}, {"value", {{"wins", 1}, {"lost", 2}}}}}}}},
          {"user_value", {{"is_buyer", false}}}};
}

class NetworkManagerFixture : public ::testing::Test {
 protected:
  // Declared first, so it is constructed before the other members and destroyed after them.
  ProcessState processState;

  // A recognisable value that tests can search the log for.
  static constexpr const char* kToken = "tok-3f9a1c-secret";

  void SetUp() override {
    // The process id separates test programs running side by side, and the counter separates the
    // SetUp calls within one of them.
    _dataDir = std::filesystem::temp_directory_path() /
               ("nm-test-" + std::to_string(::getpid()) + "-" + std::to_string(_counter++));
    // A process id can be reused, so leftovers from an earlier run are cleared first.
    std::filesystem::remove_all(_dataDir);
    std::filesystem::create_directories(_dataDir);
    Application::SetPersistentDataPath(_dataDir.string());
    Application::SetDeviceUniqueIdentifier("device-0123456789");
    PlayerPrefs::Open((_dataDir / "prefs.db").string());
    Orvella::PersistentLog::Logger::ResetRun();
    auto storage = std::make_unique<FakeCloudStorage>();
    // The pointer is taken before ownership moves to the platform services; it serves for
    // inspection only.
    cloud = storage.get();
    PlatformServices::SetCloudStorage(std::move(storage));

    client = std::make_shared<ScriptedClient>();
    // The last argument is the expiry in Unix seconds. 4'000'000'000 lies in the year 2096, so
    // sessions count as valid unless a test sets another one.
    client->SetAuthResult(Session(kToken, "u1", "Ali", true, 1'700'000'000, 4'000'000'000));
    AnswerLogin(LoginData());
    Server().AnswerRpc("rc", "[{}]");
    Server().AnswerRpc("ccu", R"({"ccu": 12})");
  }

  void TearDown() override {
    GameServerLog::SetSink(nullptr);
    ProcessState::Reset();
    // The preference file lies inside the data folder, so it is closed before the folder is
    // deleted.
    PlayerPrefs::Close();
    Orvella::PersistentLog::Logger::ResetRun();
    std::error_code ec;
    // The error_code form does not throw, so a folder that cannot be removed does not fail the
    // test.
    std::filesystem::remove_all(_dataDir, ec);
  }

  // The script of the next socket the manager makes (and of every later one).
  ScriptedSocket& Server() { return client->NextSocket(); }
  // The socket made last.
  ScriptedSocket& Socket() { return *client->LastSocket(); }
  // Scripts sockets that are yet to be made, so call it before StartManager or before a reconnect.
  void AnswerLogin(const nlohmann::json& loginData) { Server().AnswerRpc("get_login_data", loginData.dump()); }

  // Creates the manager with every link set; Start runs (and connects) on the first frame.
  void StartManager() {
    GameObject* object = GameObject::Create("NetworkManager");
    // The component belongs to the scene object; nm is a plain pointer to it.
    nm = object->AddComponent<NetworkManager>();
    // All links and the client are set before Run, because the first frame calls Start, which
    // already connects and uses them.
    nm->am = &ads;
    nm->dbm = &dailyBonus;
    nm->ftm = &firstRun;
    nm->sm = &share;
    nm->tam = &tables;
    nm->uim = &screens;
    nm->cm = &campaign;
    nm->UseClient(client);
    Run(0.1);
  }

  // Advances the virtual clock, so a test can let 100 seconds pass without waiting for them.
  void Run(double seconds) { MainLoop::Instance().RunFor(seconds); }

  // This run's log file as text.
  std::string LogText() const {
    // Reads the file anew on each call, so lines written since the last look are included. A file
    // that cannot be opened gives an empty text.
    std::ifstream in(Orvella::PersistentLog::Logger::LogFilePath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  // Matches any part of the log that follows the fixed prefix, so the start of a message is
  // enough.
  bool Logged(const std::string& line) const { return LogText().find("Zarvento : " + line) != std::string::npos; }

  // The match-state messages sent with this opcode, as parsed JSON.
  std::vector<nlohmann::json> SentMatchStates(int opCode) {
    // The data field is a JSON text within the body and is parsed a second time. Bodies without an
    // opcode count as -1 and so do not match a real one.
    std::vector<nlohmann::json> found;
    for (const auto& body : Socket().SentBodies("match_data_send"))
      if (body.value("op_code", -1) == opCode) found.push_back(nlohmann::json::parse(body.value("data", "{}")));
    return found;
  }
  std::vector<std::string> JoinedMatchIds() {
    std::vector<std::string> ids;
    for (const auto& body : Socket().SentBodies("match_join")) ids.push_back(body.value("match_id", ""));
    return ids;
  }

  std::shared_ptr<ScriptedClient> client;
  // Null until StartManager, which lets table-driven tests start the manager in the first round
  // only.
  NetworkManager* nm = nullptr;
  FakeAdManager ads;
  FakeDailyBonusManager dailyBonus;
  FakeFTManager firstRun;
  FakeShareManager share;
  FakeLobbyTableList tables;
  FakeScreens screens;
  FakeCampaignManager campaign;
  // Not owned; it points at the storage handed over in SetUp.
  FakeCloudStorage* cloud = nullptr;

 private:
  std::filesystem::path _dataDir;
  // Shared by all tests of the process and not reset, so folder names do not repeat within a run.
  static inline int _counter = 0;
};

}  // namespace nmtest
