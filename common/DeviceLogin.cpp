/*
 * Turns the device login request into JSON, and the session into JSON and back with one set of
 * keys for both directions.
 */
#include "DeviceLogin.h"

#include "WireRead.h"

namespace Wire {

using nlohmann::json;
namespace T = Tolerant;

namespace {
constexpr const char* kToken = "token";
constexpr const char* kUserId = "user_id";
constexpr const char* kCreated = "created";
constexpr const char* kCreateTime = "create_time";
constexpr const char* kExpireTime = "expire_time";
}  // namespace

json DeviceAuthRequest::Write() const { return {{kId, id}, {kCreate, create}, {kUsername, username}}; }

json DeviceSession::Write() const {
  return {{kToken, token},     {kUserId, userId},         {DeviceAuthRequest::kUsername, username},
          {kCreated, created}, {kCreateTime, createTime}, {kExpireTime, expireTime}};
}

DeviceSession DeviceSession::Read(const json& j) {
  // Filled by position in declaration order: token, userId, username, created, createTime,
  // expireTime. Two swapped texts or two swapped times would still compile.
  return {T::Text(j, kToken),    T::Text(j, kUserId),      T::Text(j, DeviceAuthRequest::kUsername),
          T::Bool(j, kCreated),  T::Int64(j, kCreateTime), T::Int64(j, kExpireTime)};
}

}  // namespace Wire
