#pragma once
// A fixture for tests of the assembled scene: the player Ayşe (u42, 5000 chips, no games played,
// not a buyer) is signed in with the given rooms, the scene is built and the intro cover has
// lifted off the menu. It holds a ProcessState as its first member, so every test starts from a
// fresh process and leaves nothing behind; TearDown resets the process state before the assembly
// goes, since the scene's objects point at the managers the assembly owns. Each test has a
// preference store of its own: what one test's screens remember (a popup already offered, say)
// never shows up in the next one run by the same process.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "SceneAssembly.h"
#include "core/TempDir.h"
#include "core/TableManager.h"
#include "core/UserModel.h"
#include "core/UserModelManager.h"
#include "net/NetworkManager.h"
#include "platform/gameserver/ScriptedClient.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/ProcessState.h"

class AssembledSceneTest : public ::testing::Test {
 protected:
  ProcessState processState;
  TempDir prefsDir;
  std::unique_ptr<SceneAssembly> scene;

  AssembledSceneTest() { PlayerPrefs::Open((prefsDir.path() / "prefs.db").string()); }

  // The login answer for the player; `userData` and `value` add to (or replace) its user_data
  // fields and its stored value.
  static nlohmann::json Login(const std::vector<std::string>& tables,
                              const nlohmann::json& userData = nlohmann::json::object(),
                              const nlohmann::json& value = nlohmann::json::object()) {
    nlohmann::json stored = {{"gamesPlayed", 0}};
    stored.update(value);
    nlohmann::json user = {{"chip", 5000},
                           {"user_name", "Ayşe"},
                           {"tables", tables},
                           {"data", nlohmann::json::array({{{"user_id", "u42"}, {"value", stored}}})}};
    user.update(userData);
    return {{"user_data", user}, {"user_value", {{"is_buyer", false}}}};
  }

  // Signs the player in with `login`, builds the scene and lifts the intro cover. There is no
  // server: the network manager's sign-in fails at its first try, on the main loop. (Left to the
  // real client, the refused connection came back from the network thread at a moment of its
  // own, and the loss it reported reset the screens in the middle of some tests.)
  void Assemble(const nlohmann::json& login) {
    UserModelManager::SetUserModel(UserModel::FromLoginData(login));
    TableManager::InitializeTables(login);
    scene = std::make_unique<SceneAssembly>();
    scene->Build();
    auto offline = std::make_shared<ScriptedClient>();
    offline->SetAuthResult(Error{"no server in this test", 0});
    scene->nm->UseClient(offline);
    Scene::Find("Intro")->SetActive(false);
  }

  void TearDown() override {
    ProcessState::Reset();
    scene.reset();
    PlayerPrefs::Close();
  }

  static bool Shown(const std::string& path) {
    GameObject* o = Scene::Find(path);
    return o && o->activeInHierarchy();
  }
};
