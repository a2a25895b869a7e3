#pragma once
// The payloads and answers of the session RPCs (Protocol::Rpc): the login-data request, the
// push id, and the online count. The login data itself and the remote settings are the
// answers of get_login_data and rc.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Wire {

// "get_login_data": the client's version code (a client below the server's minimum is told
// to update) and its platform.
struct LoginDataRequest {
  static constexpr const char* kVersion = "vers";
  static constexpr const char* kPlatform = "platform";
  std::int64_t version = 0;
  int platform = 1;
  nlohmann::ordered_json Write() const;
};

// "register_push": the push subscription id.
struct RegisterPushPayload {
  static constexpr const char* kId = "id";
  std::string id;
  nlohmann::ordered_json Write() const;
};

// The "ccu" answer: how many players are online.
struct OnlineCount {
  std::int64_t ccu = 0;
  bool operator==(const OnlineCount&) const = default;
  nlohmann::json Write() const;
  static OnlineCount Read(const nlohmann::json& j);
};

}  // namespace Wire
