#pragma once
// One connected socket of a signed-in player, as the game logic sees it. The WebSocket session
// implements it; tests implement it with a recorder.
#include <string>

namespace Server {

class Peer {
 public:
  virtual ~Peer() = default;
  virtual const std::string& UserId() const = 0;
  virtual const std::string& SessionId() const = 0;
  // Queues one text frame; safe from any thread.
  virtual void Send(std::string text) = 0;
  virtual void Close() = 0;
};

}  // namespace Server
