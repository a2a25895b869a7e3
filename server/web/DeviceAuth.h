#pragma once
// POST /v1/auth/device: the server key in Basic auth, a device id, and back a session token.
#include "web/HttpTypes.h"
#include "web/PerAddressLimit.h"

namespace Server {

class ServerCore;

class DeviceAuth {
 public:
  explicit DeviceAuth(ServerCore& core);
  // `peerAddress`: where the request came from (new accounts are limited per address).
  HttpResponse Handle(const HttpRequest& request, const std::string& peerAddress);
  // Whether an Authorization header carries this server's key.
  bool HasServerKey(std::string_view authorization) const;

 private:
  ServerCore& _core;
  PerAddressLimit _newAccounts;
};

}  // namespace Server
