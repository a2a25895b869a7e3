#pragma once
// The screens' test fixture: a clean main loop, bus, scene, preferences, log and player record
// for every test, a few builders for screen elements, and the player record from login data.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/UserModel.h"
#include "core/UserModelManager.h"
#include "core/persistentlog/Logger.h"
#include "core/TableManager.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/MainLoop.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"
#include "platform/settings/Application.h"
#include "support/ProcessState.h"

// Test helpers live in their own namespace: other test folders have fakes of the same names.
namespace screens_test {

class ScreensFixture : public ::testing::Test {
 protected:
  ProcessState processState;

  void SetUp() override {
    _dir = std::filesystem::temp_directory_path() /
           ("zarvento-screens-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
    Application::SetPersistentDataPath(_dir.string());
    PlayerPrefs::Open((_dir / "prefs.db").string());
    Orvella::PersistentLog::Logger::ResetRun();
    Application::SetHeadless(true);  // a link a test opens starts no browser
  }

  void TearDown() override {
    ProcessState::Reset();
    PlayerPrefs::Close();
    Orvella::PersistentLog::Logger::ResetRun();
    Application::SetHeadless(false);
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
  }

  // This run's log file as text ("" before the first line).
  std::string LogText() const {
    std::ifstream in(Orvella::PersistentLog::Logger::LogFilePath());
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
  }
  bool Logged(const std::string& line) const { return LogText().find(line) != std::string::npos; }

  static GameObject* Object(const std::string& name, GameObject* parent = nullptr, bool active = true) {
    GameObject* o = GameObject::Create(name, parent);
    o->SetActive(active);
    return o;
  }
  static Text* TextOn(const std::string& name, GameObject* parent) {
    return GameObject::Create(name, parent)->AddComponent<Text>();
  }
  static Button* ButtonOn(const std::string& name, GameObject* parent) {
    return GameObject::Create(name, parent)->AddComponent<Button>();
  }

  // A signed-in player: chips, games played and the record's flags, as the login data gives them.
  static void SignIn(std::int64_t chips, int gamesPlayed, nlohmann::json value = nlohmann::json::object(),
                     nlohmann::json userData = nlohmann::json::object(), bool isBuyer = false) {
    value["gamesPlayed"] = gamesPlayed;
    userData["chip"] = chips;
    userData["user_name"] = "Ayşe";
    userData["data"] = nlohmann::json::array({{{"user_id", "u42"}, {"value", value}}});
    nlohmann::json login = {{"user_data", userData}, {"user_value", {{"is_buyer", isBuyer}}}};
    UserModelManager::SetUserModel(UserModel::FromLoginData(login));
  }

  // A room catalogue whose cheapest room has this minimum.
  static void Rooms(std::int64_t cheapest) {
    TableManager::InitializeTables({{"user_data",
                                     {{"tables", {"Acemi-" + std::to_string(cheapest) + "-" + std::to_string(cheapest * 10),
                                                  "Usta-5000-50000"}}}}});
  }

  static void Frames(int n = 1) { MainLoop::Instance().RunFrames(n); }

 private:
  std::filesystem::path _dir;
};

}  // namespace screens_test
