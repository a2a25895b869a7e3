#pragma once
// The lobby's test fixture: a clean main loop, bus, scene, player record and room catalogue for
// every test; a recorder of the server calls and of the events the lobby posts; a pointer the
// test moves by hand.
#include <gtest/gtest.h>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/UserModel.h"
#include "core/UserModelManager.h"
#include "core/events/LoadingEvent.h"
#include "core/events/PlayMmFoundSoundEvent.h"
#include "core/events/PlayMmTickSoundEvent.h"
#include "core/events/StartMatchEvent.h"
#include "lobby/ILobbyNetwork.h"
#include "core/TableManager.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/MainLoop.h"
#include "platform/render/IPointerInput.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"
#include "platform/tween/Tween.h"
#include "support/ProcessState.h"

// Every call in arrival order, with the loading overlay's posts interleaved ("loading on").
class RecordingNetwork : public ILobbyNetwork {
 public:
  struct Call {
    std::string name;
    int roomId = 0;
    std::int64_t bet = 0;
    int point = 0;
    std::string gameId;
  };
  void FindMatch(int roomId, int point) override { calls.push_back({"FindMatch", roomId, 0, point, ""}); }
  void CreateMatch(int roomId, std::int64_t bet, int points, bool fromLobby) override {
    calls.push_back({fromLobby ? "CreateMatch fromLobby" : "CreateMatch", roomId, bet, points, ""});
  }
  void JoinGame(const std::string& gameId, std::int64_t bet) override { calls.push_back({"JoinGame", 0, bet, 0, gameId}); }
  void ListMatches(int roomId) override { calls.push_back({"ListMatches", roomId, 0, 0, ""}); }

  int Count(const std::string& name) const {
    int n = 0;
    for (const auto& c : calls) n += c.name == name;
    return n;
  }
  std::vector<Call> calls;
};

class FakePointer : public IPointerInput {
 public:
  bool IsHeld() const override { return held; }
  bool WasPressedThisFrame() const override { return pressed; }
  Vector2 Position() const override { return position; }

  bool held = false;
  bool pressed = false;
  Vector2 position;
};

// The events the lobby posts, counted; the loading overlay's posts also go into the network's
// call list so that their order against the server calls shows.
class LobbyEvents {
 public:
  explicit LobbyEvents(RecordingNetwork* network = nullptr) : _network(network) { Listen(); }
  ~LobbyEvents() { EventBus::Instance().UnsubscribeAll(this); }

  // Again after the bus was cleared (a fixture member is made before SetUp clears it).
  void Listen() {
    EventBus::Instance().Subscribe(this, &LobbyEvents::OnTick);
    EventBus::Instance().Subscribe(this, &LobbyEvents::OnFound);
    EventBus::Instance().Subscribe(this, &LobbyEvents::OnStartMatch);
    EventBus::Instance().Subscribe(this, &LobbyEvents::OnLoading);
  }

  int ticks = 0;
  int found = 0;
  int startMatch = 0;
  std::vector<bool> loading;

 private:
  void OnTick(const Events::PlayMmTickSoundEvent&) { ++ticks; }
  void OnFound(const Events::PlayMmFoundSoundEvent&) { ++found; }
  void OnStartMatch(const StartMatchEvent&) { ++startMatch; }
  void OnLoading(const LoadingEvent& e) {
    loading.push_back(e.IsActive());
    if (_network) _network->calls.push_back({e.IsActive() ? "loading on" : "loading off", 0, 0, 0, ""});
  }
  RecordingNetwork* _network;
};

class LobbyFixture : public ::testing::Test {
 protected:
  ProcessState processState;
  // Before the members of the test go: the scene's objects may point at them.
  void TearDown() override { ProcessState::Reset(); }

  // Rooms as the login sends them: "name-minimum-maximum".
  static void LoadRooms(std::initializer_list<const char*> rooms) {
    nlohmann::json tables = nlohmann::json::array();
    for (const char* room : rooms) tables.push_back(room);
    TableManager::InitializeTables({{"user_data", {{"tables", tables}}}});
  }

  static void SignIn(std::int64_t chips, const std::string& name = "Ayşe") {
    UserModel model;
    model.SetChip(chips);
    model.SetUserName(name);
    UserModelManager::SetUserModel(model);
  }

  static Text* TextOn(const std::string& name, GameObject* parent) {
    return GameObject::Create(name, parent)->AddComponent<Text>();
  }

  static void RunFrames(int frames) { MainLoop::Instance().RunFrames(frames); }
  static void RunFor(double seconds) { MainLoop::Instance().RunFor(seconds); }
};
