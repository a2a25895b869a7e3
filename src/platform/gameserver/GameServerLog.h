#pragma once
// Where the game-server client reports what it drops or cannot do (a malformed frame, a failed
// connection). Called from the network thread: the sink must be thread-safe. Never given secrets.
#include <functional>
#include <mutex>
#include <string>

class GameServerLog {
 public:
  using Sink = std::function<void(const std::string&)>;
  static void SetSink(Sink sink);
  static void Write(const std::string& line);

 private:
  static inline std::mutex _mutex;
  static inline Sink _sink;
};
