// Every test of this binary keeps its files (preferences, logs, device id) in a temp folder, never
// in the user's real data folder.
#include <gtest/gtest.h>

#include <memory>

#include "TempDir.h"
#include "core/persistentlog/Logger.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/settings/Application.h"

namespace {

class TestDataFolder : public ::testing::Environment {
 public:
  void SetUp() override {
    _dir = std::make_unique<TempDir>();
    Application::SetPersistentDataPath(_dir->str());
  }
  void TearDown() override {
    PlayerPrefs::Close();
    _dir.reset();
  }

 private:
  std::unique_ptr<TempDir> _dir;
};

[[maybe_unused]] ::testing::Environment* const environment = ::testing::AddGlobalTestEnvironment(new TestDataFolder);

}  // namespace
