#pragma once
// What the game needs from the game-server client: device authentication and sockets.
// Client talks to a real server; ScriptedClient is the in-memory peer of the unit tests.
#include <memory>
#include <string>

#include "platform/gameserver/ISocket.h"
#include "platform/gameserver/Session.h"
#include "platform/loop/Future.h"

class IClient {
 public:
  virtual ~IClient() = default;
  // Completes on the main loop; an error carries the server's message and code (HTTP status
  // when the server gave no code of its own).
  virtual Future<Session> AuthenticateDevice(const std::string& id, bool create, const std::string& username) = 0;
  // A new, unconnected socket; an error when none can be made.
  virtual Result<std::shared_ptr<ISocket>> NewSocket() = 0;
};
