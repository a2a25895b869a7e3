#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>

#include "EmbeddedServer.h"
#include "EmbeddedServerWatch.h"
#include "platform/loop/MainLoop.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "support/ProcessState.h"

namespace {

// Stand-ins for the server binary, written as small shell scripts.
class EmbeddedServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep test processes running side by side out of each other's
    // folders.
    _dir = std::filesystem::temp_directory_path() /
           ("zarvento-embedded-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left by an earlier process with the same id would bring old argument logs and
    // marker files into this run.
    std::filesystem::remove_all(_dir);
    std::filesystem::create_directories(_dir);
  }
  void TearDown() override {
    // The overload taking an error code does not throw, so a failed clean-up cannot fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(_dir, ignored);
  }

  std::string Script(const std::string& name, const std::string& body) {
    auto path = _dir / name;
    // The stream is a temporary, so the script is flushed and closed at the end of this statement,
    // before anything can run it.
    std::ofstream(path) << "#!/bin/sh\n" << body << "\n";
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    return path.string();
  }

  EmbeddedServer::Options Options(const std::string& executable) {
    EmbeddedServer::Options options;
    options.executable = executable;
    options.dataDir = (_dir / "data").string();
    options.startTimeoutSeconds = 5;
    // Kept short because a test with a child that ignores SIGTERM has to sit through the whole of
    // it.
    options.stopTimeoutSeconds = 0.3;
    return options;
  }

  // A zombie still takes signals: false only once the process is gone and reaped.
  static bool Alive(pid_t pid) { return ::kill(pid, 0) == 0; }

  // A stand-in server that appends its arguments to ARGS and names the port it was asked for,
  // or `freePort` for port 0.
  std::string PortServer(const std::string& args, int freePort) {
    return Script("server", "echo \"$@\" >> " + args + "\nport=${2##*:}\n[ \"$port\" = 0 ] && port=" +
                                std::to_string(freePort) + "\necho \"listening on 127.0.0.1:$port\"\nexec sleep 60");
  }
  static std::vector<std::string> Lines(const std::string& file) {
    std::vector<std::string> lines;
    std::ifstream in(file);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
  }

  std::filesystem::path _dir;
};

// Tells whether something listens on the loopback port by completing a TCP connection and closing
// it at once.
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
  // The real binary is optional: a build without it skips this test rather than failing it.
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
  // Taken before Stop, since the check that the process is gone needs the old pid.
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
  // The empty trap makes the shell ignore SIGTERM, and the loop replaces the usual exec so that
  // the shell itself stays alive. Only SIGKILL, after the 0.3 s stop timeout, can end it.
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
  // In order: no file to run, an exit whose stderr text must reach the message, a live child that
  // prints nothing, and a live child whose output is not the listening line. The last two would
  // run on for 60 s if a failed Start left them.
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

// The watch on the main loop, against a server that is killed: the dead child is reaped at once,
// a new one starts on the same data folder and port, and the client hears of a new address only
// when the port had to change.
class EmbeddedServerWatchTest : public EmbeddedServerTest {
 protected:
  void TearDown() override {
    // The watch points at a server local to the test body, already destroyed by now, so no frame
    // may run between the end of the test and this reset.
    ProcessState::Reset();
    EmbeddedServerTest::TearDown();
  }
  // Hooks a watch to a server the caller owns; the server must outlive every frame the test runs.
  EmbeddedServerWatch* Watch(EmbeddedServer& server) {
    auto* watch = GameObject::Create("EmbeddedServerWatch")->AddComponent<EmbeddedServerWatch>();
    watch->server = &server;
    watch->moved = [this](const std::string& address) { moves.push_back(address); };
    return watch;
  }
  // Blocks until the child has exited, leaving it for the watch to reap.
  static void AwaitDeath(pid_t pid) {
    // WNOWAIT reports the exit but leaves the zombie in place; a plain wait would reap it and take
    // away what the watch is meant to find. The loop retries when a signal interrupts the call.
    siginfo_t info{};
    while (::waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT) < 0 && errno == EINTR) {
    }
  }

  ProcessState state;
  std::vector<std::string> moves;
};

TEST_F(EmbeddedServerWatchTest, AKilledServerIsReapedAndRestartedOnTheSameFolderAndPort) {
  const std::string args = (_dir / "args").string();
  EmbeddedServer server;
  auto options = Options(PortServer(args, 4567));
  ASSERT_TRUE(server.Start(options).ok());
  EmbeddedServerWatch* watch = Watch(server);
  MainLoop::Instance().RunFor(EmbeddedServerWatch::kRestartSpacingSeconds + 0.1);  // the first start's spacing is spent
  const pid_t first = server.Pid();
  ::kill(first, SIGKILL);
  AwaitDeath(first);

  MainLoop::Instance().RunFrames(2);
  EXPECT_FALSE(Alive(first)) << "the dead server was left a zombie";
  ASSERT_TRUE(server.IsRunning());
  EXPECT_NE(server.Pid(), first);
  EXPECT_TRUE(Alive(server.Pid()));
  EXPECT_EQ(server.ExitDescription(), "signal 9");
  EXPECT_EQ(server.Port(), 4567);
  EXPECT_EQ(watch->Restarts(), 1);
  EXPECT_TRUE(moves.empty()) << "same port: the client keeps its address";
  const auto started = Lines(args);
  ASSERT_EQ(started.size(), 2u);
  // The restart asks for 4567 by number, where the first start asked for port 0.
  EXPECT_EQ(started[1], "--listen 127.0.0.1:4567 --data-dir " + options.dataDir + " --idle-exit 0");
  server.Stop();
}

TEST_F(EmbeddedServerWatchTest, ARestartThatCannotHaveTheOldPortMovesTheClientToANewOne) {
  const std::string args = (_dir / "args").string();
  // A marker file carries state between runs of the script: absent on the first start, present
  // afterwards.
  const std::string count = (_dir / "count").string();
  EmbeddedServer server;
  // Port 0 names 4567 the first time and 5678 after; any fixed port is taken.
  auto options = Options(Script("server", "echo \"$@\" >> " + args + "\nport=${2##*:}\n" +
                                              "if [ \"$port\" != 0 ]; then echo 'address in use' >&2; exit 1; fi\n" +
                                              "if [ -e " + count + " ]; then port=5678; else port=4567; touch " + count + "; fi\n" +
                                              "echo \"listening on 127.0.0.1:$port\"\nexec sleep 60"));
  ASSERT_TRUE(server.Start(options).ok());
  Watch(server);
  MainLoop::Instance().RunFor(EmbeddedServerWatch::kRestartSpacingSeconds + 0.1);
  const pid_t first = server.Pid();
  ::kill(first, SIGKILL);
  AwaitDeath(first);
  MainLoop::Instance().RunFrames(2);
  EXPECT_FALSE(Alive(first));
  ASSERT_TRUE(server.IsRunning());
  EXPECT_EQ(server.Port(), 5678);
  EXPECT_EQ(moves, std::vector<std::string>{"http://127.0.0.1:5678"});
  const auto started = Lines(args);
  // Three runs: the first start, the refused attempt at the old port, and the fallback to port 0.
  ASSERT_EQ(started.size(), 3u);
  // The 24 characters include the space after the port, so a longer number beginning with 4567
  // would not match.
  EXPECT_EQ(started[1].substr(0, 24), "--listen 127.0.0.1:4567 ");
  EXPECT_EQ(started[2].substr(0, 21), "--listen 127.0.0.1:0 ");
  server.Stop();
}

TEST_F(EmbeddedServerWatchTest, AServerThatDiesAtOnceIsRestartedAtASteadyPaceAndNeverLeftAZombie) {
  const std::string args = (_dir / "args").string();
  EmbeddedServer server;
  // Names its port, then dies: every start "succeeds" and is dead a moment later.
  ASSERT_TRUE(server.Start(Options(Script("server", "echo \"$@\" >> " + args + "\necho 'listening on 127.0.0.1:4567'\nsleep 0.05"))).ok());
  EmbeddedServerWatch* watch = Watch(server);
  constexpr double kSeconds = 10;
  for (double t = 0; t < kSeconds; t += 0.25) {
    const pid_t pid = server.Pid();
    // Without a child there is nothing to wait for, and the step just lets the clock run towards
    // the next permitted restart.
    if (pid > 0) AwaitDeath(pid);
    MainLoop::Instance().RunFor(0.25);
    // If the watch already started a successor within this step, the check is skipped; it covers
    // the steps that end with no server running.
    if (pid > 0 && !server.IsRunning()) {
      EXPECT_FALSE(Alive(pid)) << "a dead server was left a zombie";
    }
  }
  // One restart per spacing interval fits in the ten seconds. The lower bound allows one fewer, as
  // the steps of 0.25 s can push restarts past the exact moment they fall due.
  const int allowed = static_cast<int>(kSeconds / EmbeddedServerWatch::kRestartSpacingSeconds);
  EXPECT_GE(watch->Restarts(), allowed - 1);
  EXPECT_LE(watch->Restarts(), allowed);
  // The log also holds the first start, which Restarts does not count.
  EXPECT_EQ(Lines(args).size(), static_cast<size_t>(watch->Restarts() + 1));
  server.Stop();
}

}  // namespace
