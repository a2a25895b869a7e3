/*
 * Gives each test a private data folder, preferences database and log run, so nothing carries over
 * from one test to the next. Derived fixtures call this SetUp first and this TearDown last, since
 * their own steps rely on the folder and log prepared here.
 */
#pragma once
// A test with its own data folder and every static of the core back at its start state.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "core/UserModelManager.h"
#include "core/persistentlog/Logger.h"
#include "platform/loop/MainLoop.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/services/PlatformServices.h"
#include "platform/settings/Application.h"
#include "platform/settings/BuildSettings.h"
#include "platform/settings/DeviceLocale.h"
#include "support/ProcessState.h"

class CoreFixture : public ::testing::Test {
 protected:
  ProcessState processState;

  void SetUp() override {
    _previousDataPath = Application::PersistentDataPath();
    Application::SetPersistentDataPath(dir.str());
    PlayerPrefs::Open((dir.path() / "prefs.db").string());
    Orvella::PersistentLog::Logger::ResetRun();
    Orvella::PersistentLog::Logger::SetClock(nullptr);
  }
  void TearDown() override {
    ProcessState::Reset();
    Orvella::PersistentLog::Logger::ResetRun();
    Orvella::PersistentLog::Logger::SetClock(nullptr);
    // The database is closed and the old path restored before the member dir is destroyed and
    // deletes the folder.
    PlayerPrefs::Close();
    Application::SetPersistentDataPath(_previousDataPath);
  }

  TempDir dir;

 private:
  std::string _previousDataPath;
};
