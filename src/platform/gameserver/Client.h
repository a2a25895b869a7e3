#pragma once
// The game-server client bound to one endpoint: device authentication over HTTP(S) and
// WebSocket sockets, all run on the shared network thread.
#include <memory>
#include <string>
#include <string_view>

#include "platform/gameserver/Endpoint.h"
#include "platform/gameserver/HttpExchange.h"
#include "platform/gameserver/IClient.h"

class Client : public IClient {
 public:
  Client(std::string scheme, std::string host, int port, std::string serverKey);
  Client(Endpoint endpoint, std::string serverKey);
  // FromUrl("http://127.0.0.1:7350", key); an error for an address that cannot be read.
  static Result<std::unique_ptr<Client>> FromUrl(std::string_view url, std::string serverKey);

  Future<Session> AuthenticateDevice(const std::string& id, bool create, const std::string& username) override;
  Result<std::shared_ptr<ISocket>> NewSocket() override;

  // The device-authentication answer as a session, or the error it carries: a failed exchange,
  // a status other than 200 (with the server's own message and code where its body has them),
  // or a 200 without a session token.
  static Result<Session> ReadAuthAnswer(const Result<HttpResponse>& answer);

  const Endpoint& GetEndpoint() const { return _endpoint; }
  // Trust this PEM certificate authority as well as the system store (a self-signed local server).
  void SetCaFile(std::string path) { _endpoint.caFile = std::move(path); }

 private:
  Endpoint _endpoint;
  std::string _serverKey;
};
