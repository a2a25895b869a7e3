/*
 * Runs the game server as a child process and learns its port from the first line the child writes
 * to a pipe. Start forks, execs and reads that line; Reap notices an exit without waiting; Stop
 * ends the child; Restart repeats Start with the saved options. They share _pid, where -1 means no
 * child, and _port, which outlives a reaped child until Stop clears it.
 */
#include "EmbeddedServer.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr const char* kListening = "listening on 127.0.0.1:";

Clock::time_point After(double seconds) {
  return Clock::now() + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// The last lines of the server's error log, for a failure message.
std::string LogTail(const std::string& file) {
  std::ifstream in(file);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) {
    lines.push_back(line);
    // A fourth line pushes out the first, so a, b, c, d come back as "b | c | d"; a file that
    // cannot be opened gives an empty tail.
    if (lines.size() > 3) lines.erase(lines.begin());
  }
  std::string tail;
  for (const auto& line : lines) tail += (tail.empty() ? "" : " | ") + line;
  return tail;
}

}  // namespace

std::string EmbeddedServer::DefaultExecutable() {
  std::error_code error;
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "zarvento-server";
  return (self.parent_path() / "zarvento-server").string();
}

std::string EmbeddedServer::Address() const { return "http://127.0.0.1:" + std::to_string(_port); }

Result<int> EmbeddedServer::Start(const Options& options) {
  // Ends an earlier child first, still under its own stop timeout, because _stopTimeout is
  // replaced further down.
  Stop();
  _killed = false;
  _options = options;
  _stopTimeout = options.stopTimeoutSeconds;
  const std::string executable = options.executable.empty() ? DefaultExecutable() : options.executable;
  // Checked before the fork so that the error can name the path; a failed exec in the child would
  // look like an early exit.
  if (::access(executable.c_str(), X_OK) != 0) return Error{"no game server to start at " + executable};

  std::error_code error;
  std::filesystem::create_directories(options.dataDir, error);
  if (error) return Error{"cannot create the server's data folder " + options.dataDir + ": " + error.message()};
  const std::string logFile = (std::filesystem::path(options.dataDir) / "server.log").string();

  // The client stops its server itself; it must not go idle while a lost-connection popup waits.
  std::vector<std::string> arguments = {executable, "--listen", "127.0.0.1:" + std::to_string(options.port), "--data-dir", options.dataDir,
                                        "--idle-exit", "0"};
  if (!options.serverKey.empty()) {
    arguments.push_back("--server-key");
    arguments.push_back(options.serverKey);
  }
  arguments.insert(arguments.end(), options.extraArguments.begin(), options.extraArguments.end());
  // argv points into the strings of arguments, which must not change from here on. It is built
  // before the fork because allocating in the child is not async-signal-safe.
  std::vector<char*> argv;
  for (auto& a : arguments) argv.push_back(a.data());
  argv.push_back(nullptr);

  // Close-on-exec keeps the original descriptors out of the server; the dup2 copies on 1 and 2 do
  // not carry the flag.
  int log = ::open(logFile.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
  if (log < 0) return Error{"cannot open " + logFile + ": " + std::strerror(errno)};
  int out[2];
  if (::pipe2(out, O_CLOEXEC) != 0) {
    ::close(log);
    return Error{std::string("cannot make a pipe: ") + std::strerror(errno)};
  }

  const pid_t parent = ::getpid();
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(log);
    ::close(out[0]);
    ::close(out[1]);
    return Error{std::string("cannot start the game server: ") + std::strerror(errno)};
  }
  if (pid == 0) {
    // Only async-signal-safe calls until exec. The server goes when the client goes.
    ::prctl(PR_SET_PDEATHSIG, SIGTERM);
    // Had the client died before prctl took effect, no death signal would come; a changed parent
    // pid reveals that case.
    if (::getppid() != parent) ::_exit(1);
    // The signal mask survives exec, so a SIGTERM blocked in the client would stay blocked in the
    // server and Stop would have to kill it.
    sigset_t none;
    sigemptyset(&none);
    ::sigprocmask(SIG_SETMASK, &none, nullptr);
    int devNull = ::open("/dev/null", O_RDONLY);
    if (devNull >= 0) ::dup2(devNull, 0);
    ::dup2(out[1], 1);
    ::dup2(log, 2);
    ::execv(executable.c_str(), argv.data());
    ::_exit(127);
  }
  ::close(log);
  ::close(out[1]);
  _pid = pid;
  _stdout = out[0];

  // The first line names the port.
  std::string line;
  const auto deadline = After(options.startTimeoutSeconds);
  bool exited = false;
  while (line.find('\n') == std::string::npos) {
    // Recomputed on each pass, so signals and partial lines cannot stretch the total wait.
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
    if (left <= 0) break;
    pollfd p{_stdout, POLLIN, 0};
    int ready = ::poll(&p, 1, static_cast<int>(left));
    if (ready < 0 && errno == EINTR) continue;
    if (ready <= 0) break;
    char buffer[256];
    ssize_t n = ::read(_stdout, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Zero is end of file: no process holds the write end any more. It can be seen because the
    // parent closed its own copy after the fork.
    if (n <= 0) {
      exited = true;
      break;
    }
    line.append(buffer, static_cast<size_t>(n));
  }
  line = line.substr(0, line.find('\n'));
  if (line.starts_with(kListening)) {
    std::string digits = line.substr(std::strlen(kListening));
    int port = 0;
    for (char c : digits) {
      if (c < '0' || c > '9') break;
      port = port * 10 + (c - '0');
      // Keeps port from overflowing on a long run of digits: 70000 ends the loop and then fails
      // the range check.
      if (port > 65535) break;
    }
    if (port > 0 && port <= 65535) {
      _port = port;
      _started = true;
      return port;
    }
  }
  // Stopped before the log is read, so the tail can include what the server wrote while ending.
  Stop();
  std::string cause = exited ? "the game server exited at start" : "the game server named no port in time";
  std::string tail = LogTail(logFile);
  return Error{cause + (line.empty() ? "" : " (it said '" + line + "')") + (tail.empty() ? "" : ": " + tail)};
}

bool EmbeddedServer::WaitForExit(double seconds) {
  const auto deadline = After(seconds);
  while (true) {
    int status = 0;
    pid_t done = ::waitpid(_pid, &status, WNOHANG);
    // ECHILD means the child was already reaped elsewhere; without this case the loop would run to
    // its deadline for a process that is gone.
    if (done == _pid || (done < 0 && errno == ECHILD)) return true;
    if (Clock::now() >= deadline) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
}

std::string EmbeddedServer::Describe(int status) {
  if (WIFSIGNALED(status)) return "signal " + std::to_string(WTERMSIG(status));
  return "exit code " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : status);
}

bool EmbeddedServer::Reap() {
  if (_pid <= 0) return false;
  int status = 0;
  pid_t done = ::waitpid(_pid, &status, WNOHANG);
  if (done == 0 || (done < 0 && errno == EINTR)) return false;
  // Gone (or somebody else reaped it: ECHILD): either way it serves no more.
  _exit = done == _pid ? Describe(status) : "unknown";
  // _port is left alone, so Address still names where the server was and Restart can ask for the
  // same port.
  _pid = -1;
  CloseOutput();
  return true;
}

Result<int> EmbeddedServer::Restart() {
  if (!_started) return Error{"the game server was never started"};
  Options options = _options;
  // Read before Stop, which zeroes _port. After a failed restart _port is 0 and the saved option
  // decides.
  const int lastPort = _port > 0 ? _port : _options.port;
  Stop();
  options.port = lastPort;
  auto port = Start(options);
  if (port || lastPort == 0) return port;
  // The port was taken meanwhile: any free one will do.
  options.port = 0;
  return Start(options);
}

void EmbeddedServer::CloseOutput() {
  if (_stdout >= 0) {
    ::close(_stdout);
    _stdout = -1;
  }
}

void EmbeddedServer::Stop() {
  // The guard matters: kill with pid -1 would signal every process the user may signal. It also
  // lets Stop be called twice.
  if (_pid > 0) {
    ::kill(_pid, SIGTERM);
    if (!WaitForExit(_stopTimeout)) {
      _killed = true;
      ::kill(_pid, SIGKILL);
      int status = 0;
      while (::waitpid(_pid, &status, 0) < 0 && errno == EINTR) {
      }
    }
    _pid = -1;
  }
  CloseOutput();
  _port = 0;
}
