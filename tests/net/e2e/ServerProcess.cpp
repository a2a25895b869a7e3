/*
 * Runs the game server as a child process on loopback and learns its port from the first line it
 * prints. Start spawns the child and waits for that line; Stop and the destructor end it and
 * collect its exit through Reap. A positive _pid means a child not yet reaped, and Start refuses
 * to run then. The data folder lives as long as the object, so a server started again after Stop
 * finds its earlier data.
 */
#include "net/e2e/ServerProcess.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <thread>

extern char** environ;

namespace {

constexpr double kStartLimitSeconds = 30;
constexpr double kStopLimitSeconds = 15;

using Clock = std::chrono::steady_clock;

Clock::time_point Deadline(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

std::string MakeTempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "zarvento-e2e-server-XXXXXX").string();
  // mkdtemp fills in the X's inside the string itself. An empty result marks failure, which Start
  // reports.
  if (!::mkdtemp(pattern.data())) return {};
  return pattern;
}

}  // namespace

ServerProcess::ServerProcess(std::vector<std::string> flags) : _flags(std::move(flags)), _dataDir(MakeTempDir()) {}

ServerProcess::~ServerProcess() {
  if (_pid > 0) {
    ::kill(_pid, SIGKILL);
    Reap(kStopLimitSeconds);
  }
  if (_stdout >= 0) ::close(_stdout);
  std::error_code ignored;
  if (!_dataDir.empty()) std::filesystem::remove_all(_dataDir, ignored);
}

bool ServerProcess::Start(int port) {
  _failure.clear();
  if (_pid > 0) {
    _failure = "already running";
    return false;
  }
  if (_dataDir.empty()) {
    _failure = "no temporary data folder";
    return false;
  }
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    _failure = std::string("pipe: ") + std::strerror(errno);
    return false;
  }

  std::vector<std::string> args = {ZARVENTO_BIN_DIR "/zarvento-server", "--listen",
                                   "127.0.0.1:" + std::to_string(port), "--data-dir", _dataDir};
  args.insert(args.end(), _flags.begin(), _flags.end());
  std::vector<char*> argv;
  // argv points into the strings of args, so args must not change from here until the spawn.
  for (auto& arg : args) argv.push_back(arg.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // Only the write end becomes the child's standard output; both pipe ends close on exec.
  posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
  pid_t pid = -1;
  int spawned = ::posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  ::close(pipeFds[1]);
  if (spawned != 0) {
    ::close(pipeFds[0]);
    // posix_spawn returns its error number instead of setting errno.
    _failure = std::string("spawn ") + argv[0] + ": " + std::strerror(spawned);
    return false;
  }
  _pid = pid;
  // A failed earlier start leaves its pipe open, so it is closed before the new one takes its
  // place.
  if (_stdout >= 0) ::close(_stdout);
  _stdout = pipeFds[0];

  const std::string line = ReadFirstLine();
  const std::string prefix = "listening on 127.0.0.1:";
  int readPort = 0;
  if (line.rfind(prefix, 0) == 0) {
    try {
      readPort = std::stoi(line.substr(prefix.size()));
    } catch (const std::exception&) {
      readPort = 0;
    }
  }
  if (readPort <= 0 || (port != 0 && readPort != port)) {
    _failure = "unexpected first line: \"" + line + "\"";
    ::kill(_pid, SIGKILL);
    Reap(kStopLimitSeconds);
    return false;
  }
  _port = readPort;
  return true;
}

std::string ServerProcess::ReadFirstLine() {
  std::string line;
  const auto end = Deadline(kStartLimitSeconds);
  while (Clock::now() < end) {
    pollfd fd{_stdout, POLLIN, 0};
    // Waits in slices of 100 ms so that the deadline is checked again even while the child stays
    // silent.
    const int ready = ::poll(&fd, 1, 100);
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) continue;
    char c = 0;
    // Reading single bytes stops exactly at the newline and leaves later output in the pipe.
    const ssize_t got = ::read(_stdout, &c, 1);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) break;  // the child closed its output: it exited
    if (c == '\n') return line;
    line += c;
  }
  return line;
}

void ServerProcess::Stop() {
  if (_pid <= 0) return;
  ::kill(_pid, SIGTERM);
  Reap(kStopLimitSeconds);
  // Still positive means that Reap ran out of time after SIGTERM, so the child is killed outright.
  if (_pid > 0) {
    ::kill(_pid, SIGKILL);
    Reap(kStopLimitSeconds);
  }
  if (_stdout >= 0) {
    ::close(_stdout);
    _stdout = -1;
  }
}

// Polls without blocking, so a stuck child cannot hang the caller. On timeout _pid is left as it
// was, which Stop relies on; an error other than EINTR counts as the child being gone.
void ServerProcess::Reap(double wallLimitSeconds) {
  const auto end = Deadline(wallLimitSeconds);
  while (_pid > 0) {
    int status = 0;
    const pid_t done = ::waitpid(_pid, &status, WNOHANG);
    if (done == _pid || (done < 0 && errno != EINTR)) {
      _pid = -1;
      return;
    }
    if (Clock::now() > end) return;
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
}
