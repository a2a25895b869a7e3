/*
 * Answers authentication from a stored result and hands out scripted sockets, always keeping one
 * prepared socket ahead so a test can script it before the code under test asks for it.
 */
#include "platform/gameserver/ScriptedClient.h"

ScriptedClient::ScriptedClient()
    : _authResult(Session("scripted-token", "scripted-user", "scripted", true, 1'700'000'000, 4'000'000'000)) {}

ScriptedSocket& ScriptedClient::NextSocket() {
  if (!_next) _next = std::make_shared<ScriptedSocket>();
  return *_next;
}

Future<Session> ScriptedClient::AuthenticateDevice(const std::string& id, bool create, const std::string& username) {
  ++_authCount;
  _lastAuthId = id;
  _lastAuthCreate = create;
  _lastAuthUsername = username;
  Promise<Session> promise;
  MainThreadDispatcher::Enqueue([promise, result = _authResult]() mutable { promise.Complete(std::move(result)); });
  return promise.GetFuture();
}

Result<std::shared_ptr<ISocket>> ScriptedClient::NewSocket() {
  if (_newSocketError) return *_newSocketError;
  auto socket = _next ? _next : std::make_shared<ScriptedSocket>();
  _sockets.push_back(socket);
  // The successor takes a copy of the script as it stands now; scripting the handed-out socket
  // afterwards does not change it.
  _next = std::make_shared<ScriptedSocket>();
  _next->CopyScriptFrom(*socket);
  return std::shared_ptr<ISocket>(socket);
}
