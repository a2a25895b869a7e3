/*
 * Builds the JSON text of a socket message and converts the error and RPC bodies that go inside
 * it. EnvelopeText expects a finished body, such as the result of RpcCall::Write.
 */
#include "Envelope.h"

#include <algorithm>

#include "Protocol.h"
#include "WireRead.h"
#include "WireStrict.h"

namespace Wire {

using nlohmann::json;
namespace T = Tolerant;

namespace {
constexpr const char* kCode = "code";
constexpr const char* kMessage = "message";
}  // namespace

std::string EnvelopeText(std::string_view kind, const json& body, const std::optional<std::string>& cid) {
  json envelope = json::object();
  envelope[std::string(kind)] = body;
  if (cid) envelope[std::string(Protocol::kCid)] = *cid;
  return Strict::Dump(envelope);
}

json ErrorAnswer::Write() const { return {{kCode, code}, {kMessage, message}}; }

ErrorAnswer ErrorAnswer::Read(const json& j) {
  if (j.is_string()) return {0, j.get<std::string>()};
  // Clamped before the cast to int, so a code of 3000000000 becomes 2147483647 instead of wrapping
  // to a negative number.
  return {static_cast<int>(std::clamp<std::int64_t>(T::Int64(j, kCode), INT32_MIN, INT32_MAX)), T::Text(j, kMessage)};
}

json RpcCall::Write() const {
  json body{{kId, id}};
  // Stored as a string, so the payload's JSON travels as escaped text and not as a nested object.
  if (payload) body[kPayload] = *payload;
  return body;
}

json RpcAnswer::Write() const { return {{RpcCall::kId, id}, {RpcCall::kPayload, payload}}; }

RpcAnswer RpcAnswer::Read(const json& j) { return {T::Text(j, RpcCall::kId), T::Text(j, RpcCall::kPayload)}; }

}  // namespace Wire
