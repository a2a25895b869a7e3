#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "EmbeddedServer.h"

namespace {

// Stand-ins for the server binary, written as small shell scripts.
class EmbeddedServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    _dir = std::filesystem::temp_directory_path() /
           ("zarvento-embedded-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
  }
  void TearDown() override {
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
  }

  std::string Script(const std::string& name, const std::string& body) {
    auto path = _dir / name;
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path.string();
  }

  EmbeddedServer::Options Options(const std::string& executable) {
    EmbeddedServer::Options options;
    options.executable = executable;
    options.dataDir = (_dir / "data").string();
    options.startTimeoutSeconds = 5;
    options.stopTimeoutSeconds = 0.3;
    return options;
  }

  static bool Alive(pid_t pid) { return ::kill(pid, 0) == 0; }

  std::filesystem::path _dir;
};

bool Accepts(int port) {
  int s = ::socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_port = htons(static_cast<uint16_t>(port));
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  bool connected = ::connect(s, reinterpret_cast<sockaddr*>(&address), sizeof address) == 0;
  ::close(s);
  return connected;
}

TEST_F(EmbeddedServerTest, StartsTheRealServerOnAFreePortAndStopsIt) {
  const std::string executable = EmbeddedServer::DefaultExecutable();
  if (!std::filesystem::exists(executable)) GTEST_SKIP() << "no " << executable << " in this build";
  EmbeddedServer server;
  auto options = Options(executable);
  options.serverKey = "0123456789abcdef0123456789abcdef";
  options.stopTimeoutSeconds = 10;
  auto port = server.Start(options);
  ASSERT_TRUE(port.ok()) << port.error().message;
  EXPECT_GT(port.value(), 0);
  EXPECT_EQ(server.Address(), "http://127.0.0.1:" + std::to_string(port.value()));
  EXPECT_TRUE(Accepts(port.value()));
  pid_t pid = server.Pid();
  server.Stop();
  EXPECT_FALSE(server.IsRunning());
  EXPECT_FALSE(Alive(pid));
  EXPECT_FALSE(server.WasKilled()) << "the server should leave on SIGTERM within 10 s";
}

TEST_F(EmbeddedServerTest, PassesItsOptionsAndReadsThePort) {
  std::string args = (_dir / "args").string();
  EmbeddedServer server;
  auto options = Options(Script("server", "echo \"$@\" > " + args + "\necho 'listening on 127.0.0.1:4567'\nexec sleep 60"));
  options.serverKey = "k3y";
  options.extraArguments = {"--bot-wait", "1"};
  auto port = server.Start(options);
  ASSERT_TRUE(port.ok()) << port.error().message;
  EXPECT_EQ(port.value(), 4567);
  std::string written;
  std::getline(std::ifstream(args), written);
  EXPECT_EQ(written, "--listen 127.0.0.1:0 --data-dir " + options.dataDir + " --idle-exit 0 --server-key k3y --bot-wait 1");
}

TEST_F(EmbeddedServerTest, KillsAServerThatIgnoresTermination) {
  EmbeddedServer server;
  auto port = server.Start(Options(Script("stubborn", "trap '' TERM\necho 'listening on 127.0.0.1:5000'\nwhile :; do sleep 1; done")));
  ASSERT_TRUE(port.ok()) << port.error().message;
  pid_t pid = server.Pid();
  server.Stop();
  EXPECT_TRUE(server.WasKilled());
  EXPECT_FALSE(Alive(pid));
  server.Stop();  // again: nothing to do
  EXPECT_FALSE(server.IsRunning());
}

TEST_F(EmbeddedServerTest, StartFailuresSayWhyAndLeaveNothingRunning) {
  struct Case {
    std::string executable;
    const char* message;
  };
  const Case cases[] = {
      {(_dir / "missing").string(), "no game server to start at"},
      {Script("fails", "echo 'cannot bind' >&2\nexit 1"), "exited at start: cannot bind"},
      {Script("silent", "exec sleep 60"), "named no port in time"},
      {Script("wrong", "echo 'hello'\nexec sleep 60"), "it said 'hello'"},
  };
  for (const Case& c : cases) {
    EmbeddedServer server;
    auto options = Options(c.executable);
    options.startTimeoutSeconds = 0.5;
    auto port = server.Start(options);
    ASSERT_FALSE(port.ok()) << c.executable;
    EXPECT_NE(port.error().message.find(c.message), std::string::npos) << port.error().message;
    EXPECT_FALSE(server.IsRunning());
  }
}

}  // namespace
