#pragma once
// The data folder of a server started in-process by a test: one per running test, under the
// temporary folder, empty at the start and removed when the test stops the server.
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "net/GameServer.h"

namespace ServerDataDir {

// temp/zarvento-<kind>-<process id>-<test name>, emptied.
inline std::filesystem::path Fresh(const std::string& kind) {
  std::filesystem::path dir = std::filesystem::temp_directory_path() /
                              ("zarvento-" + kind + "-" + std::to_string(::getpid()) + "-" +
                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
  std::filesystem::remove_all(dir);
  return dir;
}

// Stops the server, if one was started, and removes its data folder.
inline void StopAndRemove(std::unique_ptr<Server::GameServer>& server, const std::filesystem::path& dir) {
  if (server) server->Stop();
  server.reset();
  std::filesystem::remove_all(dir);
}

}  // namespace ServerDataDir
