#pragma once
// The local game server the client starts when no server is configured: zarvento-server from
// the client's own bin folder, on a free loopback port, its data under the client's data folder.
// It dies with the client: stopped on exit (SIGTERM, a bounded wait, then SIGKILL), and the
// kernel sends it SIGTERM should the client die without stopping it.
#include <string>
#include <sys/types.h>
#include <vector>

#include "platform/loop/Result.h"

class EmbeddedServer {
 public:
  struct Options {
    std::string executable;  // empty: zarvento-server beside this program
    std::string dataDir;
    std::string serverKey;
    std::vector<std::string> extraArguments;
    double startTimeoutSeconds = 20;  // wall seconds for the "listening on" line
    double stopTimeoutSeconds = 5;    // wall seconds between SIGTERM and SIGKILL
    int port = 0;                     // 0: a free one
  };

  EmbeddedServer() = default;
  EmbeddedServer(const EmbeddedServer&) = delete;
  EmbeddedServer& operator=(const EmbeddedServer&) = delete;
  ~EmbeddedServer() { Stop(); }

  // zarvento-server in the folder of the running program.
  static std::string DefaultExecutable();

  // Starts the server and waits for its "listening on 127.0.0.1:PORT" line; returns the port.
  // Its error output goes to DATA_DIR/server.log. On failure nothing is left running.
  Result<int> Start(const Options& options);
  // SIGTERM, then SIGKILL when it has not exited within the stop timeout; reaps it. Idempotent.
  void Stop();
  // Whether the server has exited by itself since it started; if so it is reaped (no zombie is
  // left), ExitDescription says how it ended and IsRunning is false. Never blocks.
  bool Reap();
  // Starts it again with the options of the last Start, on the same data folder and, when it is
  // still free, the same port (else a free one).
  Result<int> Restart();

  bool IsRunning() const { return _pid > 0; }
  pid_t Pid() const { return _pid; }
  int Port() const { return _port; }
  // "http://127.0.0.1:PORT".
  std::string Address() const;
  // Whether the last Stop had to kill the server.
  bool WasKilled() const { return _killed; }
  // "exit code N" or "signal N" of the exit Reap saw last.
  const std::string& ExitDescription() const { return _exit; }

 private:
  // Waits up to `seconds` for the child to exit; true when it did (and was reaped).
  bool WaitForExit(double seconds);
  void CloseOutput();
  static std::string Describe(int status);

  pid_t _pid = -1;
  int _stdout = -1;
  int _port = 0;
  Options _options;
  bool _started = false;  // a Start succeeded once: Restart has options to use
  std::string _exit;
  double _stopTimeout = 5;
  bool _killed = false;
};
