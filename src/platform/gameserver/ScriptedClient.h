#pragma once
// The in-memory client of the unit tests: authentication from a script, and ScriptedSockets.
// Script a socket before the code under test makes it through NextSocket(); each socket handed
// out is followed by a fresh one carrying the same script.
#include <memory>
#include <vector>

#include "platform/gameserver/IClient.h"
#include "platform/gameserver/ScriptedSocket.h"

class ScriptedClient : public IClient {
 public:
  ScriptedClient();

  // Default: a session for "scripted-user" that expires far in the future.
  void SetAuthResult(Result<Session> result) { _authResult = std::move(result); }
  void FailNewSocket(std::optional<Error> error) { _newSocketError = std::move(error); }

  ScriptedSocket& NextSocket();
  // The socket handed out last (null before the first).
  std::shared_ptr<ScriptedSocket> LastSocket() const { return _sockets.empty() ? nullptr : _sockets.back(); }
  const std::vector<std::shared_ptr<ScriptedSocket>>& Sockets() const { return _sockets; }

  int AuthCount() const { return _authCount; }
  const std::string& LastAuthId() const { return _lastAuthId; }
  bool LastAuthCreate() const { return _lastAuthCreate; }
  const std::string& LastAuthUsername() const { return _lastAuthUsername; }

  Future<Session> AuthenticateDevice(const std::string& id, bool create, const std::string& username) override;
  Result<std::shared_ptr<ISocket>> NewSocket() override;

 private:
  Result<Session> _authResult;
  std::optional<Error> _newSocketError;
  std::shared_ptr<ScriptedSocket> _next;
  std::vector<std::shared_ptr<ScriptedSocket>> _sockets;
  int _authCount = 0;
  std::string _lastAuthId;
  bool _lastAuthCreate = false;
  std::string _lastAuthUsername;
};
