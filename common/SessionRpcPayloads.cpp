/*
 * Writes the session requests with their keys in a fixed order, and writes and reads the online
 * count under one shared key.
 */
#include "SessionRpcPayloads.h"

#include "WireRead.h"

namespace Wire {

namespace {
constexpr const char* kCcu = "ccu";
}  // namespace

nlohmann::ordered_json LoginDataRequest::Write() const { return {{kVersion, version}, {kPlatform, platform}}; }

nlohmann::ordered_json RegisterPushPayload::Write() const { return {{kId, id}}; }

nlohmann::json OnlineCount::Write() const { return {{kCcu, ccu}}; }

OnlineCount OnlineCount::Read(const nlohmann::json& j) { return {Tolerant::Int64(j, kCcu)}; }

}  // namespace Wire
