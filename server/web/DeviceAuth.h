#pragma once
// POST /v1/auth/device: the server key in Basic auth, a device id, and back a session token.
#include "web/HttpTypes.h"

namespace Server {

class ServerCore;

class DeviceAuth {
 public:
  explicit DeviceAuth(ServerCore& core) : _core(core) {}
  HttpResponse Handle(const HttpRequest& request);
  // Whether an Authorization header carries this server's key.
  bool HasServerKey(std::string_view authorization) const;

 private:
  ServerCore& _core;
};

}  // namespace Server
