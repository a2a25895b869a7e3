#pragma once
// The socket's envelope: one JSON object holding one message kind (Protocol::k*, the key) with
// its body and, when an answer is awaited, a "cid" that the answer repeats. An error answer
// holds "error" instead of the answer's kind. The RPC call and its answer are envelopes too.
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Wire {

// The text of {kind: body} with "cid" when given (invalid UTF-8 replaced, never thrown on).
std::string EnvelopeText(std::string_view kind, const nlohmann::json& body, const std::optional<std::string>& cid);

// The body of "error": the protocol's code (WireError) and a message for the log.
struct ErrorAnswer {
  int code = 0;
  std::string message;
  bool operator==(const ErrorAnswer&) const = default;

  nlohmann::json Write() const;
  // A bare text reads as the message with code 0.
  static ErrorAnswer Read(const nlohmann::json& j);
};

// "rpc" from a client: the id (Protocol::Rpc) and the payload, a JSON object text or none.
struct RpcCall {
  static constexpr const char* kId = "id";
  static constexpr const char* kPayload = "payload";
  std::string id;
  std::optional<std::string> payload;
  bool operator==(const RpcCall&) const = default;

  nlohmann::json Write() const;
};

// "rpc" answer: the id and the answer's payload text.
struct RpcAnswer {
  std::string id;
  std::string payload;
  bool operator==(const RpcAnswer&) const = default;

  nlohmann::json Write() const;
  static RpcAnswer Read(const nlohmann::json& j);
};

}  // namespace Wire
