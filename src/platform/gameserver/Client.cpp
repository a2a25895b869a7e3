#include "platform/gameserver/Client.h"

#include "platform/gameserver/Socket.h"

Client::Client(std::string scheme, std::string host, int port, std::string serverKey)
    : _endpoint{std::move(scheme), std::move(host), port, {}}, _serverKey(std::move(serverKey)) {}

Client::Client(Endpoint endpoint, std::string serverKey) : _endpoint(std::move(endpoint)), _serverKey(std::move(serverKey)) {}

Result<std::unique_ptr<Client>> Client::FromUrl(std::string_view url, std::string serverKey) {
  auto endpoint = Endpoint::FromUrl(url);
  if (!endpoint) return endpoint.error();
  return std::make_unique<Client>(endpoint.value(), std::move(serverKey));
}

Future<Session> Client::AuthenticateDevice(const std::string&, bool, const std::string&) {
  return MakeReadyFuture<Session>(Error{"not yet", 0});
}

Result<std::shared_ptr<ISocket>> Client::NewSocket() {
  return std::shared_ptr<ISocket>(std::make_shared<Socket>(_endpoint));
}
