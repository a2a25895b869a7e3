#pragma once
// A zarvento-server child process on 127.0.0.1 with its own temporary data folder, for tests
// that drive the client against the real server. The destructor kills the child (if it still
// runs) and removes the folder, so a failed test leaves nothing behind.
//
//   ServerProcess server({"--bot-wait", "0.3"});
//   ASSERT_TRUE(server.Start()) << server.Failure();
//   auto client = Client::FromUrl(server.Url(), "defaultkey");
#include <sys/types.h>

#include <string>
#include <vector>

class ServerProcess {
 public:
  // `flags`: passed after --listen and --data-dir.
  explicit ServerProcess(std::vector<std::string> flags);
  ~ServerProcess();
  ServerProcess(const ServerProcess&) = delete;
  ServerProcess& operator=(const ServerProcess&) = delete;

  // Starts the server on `port` (0: a free one) and reads the port from its first line. False
  // when it exits or prints something else first; Failure() says why.
  bool Start(int port = 0);
  // SIGTERM, then waits; SIGKILL only if it has not gone after a generous wall limit.
  void Stop();

  bool IsRunning() const { return _pid > 0; }
  int Port() const { return _port; }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(_port); }
  const std::string& DataDir() const { return _dataDir; }
  const std::string& Failure() const { return _failure; }

 private:
  // Reads one line from the child's standard output; empty on end of file or after the limit.
  std::string ReadFirstLine();
  void Reap(double wallLimitSeconds);

  std::vector<std::string> _flags;
  std::string _dataDir;
  std::string _failure;
  pid_t _pid = -1;
  int _stdout = -1;
  int _port = 0;
};
