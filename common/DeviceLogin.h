#pragma once
// The device login over HTTP (Protocol::kAuthDevicePath): the request a client posts and the
// session the server answers with. A refusal is {"error": ErrorAnswer} (Envelope.h).
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

namespace Wire {

struct DeviceAuthRequest {
  static constexpr const char* kId = "id";
  static constexpr const char* kCreate = "create";
  static constexpr const char* kUsername = "username";
  std::string id;
  bool create = false;
  std::string username;
  nlohmann::json Write() const;
};

struct DeviceSession {
  std::string token;
  std::string userId;
  std::string username;
  bool created = false;
  std::int64_t createTime = 0;
  std::int64_t expireTime = 0;
  bool operator==(const DeviceSession&) const = default;

  nlohmann::json Write() const;
  static DeviceSession Read(const nlohmann::json& j);
};

}  // namespace Wire
