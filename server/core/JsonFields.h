#pragma once
// Strict readers for values that arrive from the network. Payload numbers come as JSON numbers
// or as decimal texts; anything else (a float, "12abc", a huge value) is refused, never guessed.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Server::JsonFields {

// The object a payload text holds, or nothing when it is not a JSON object.
std::optional<nlohmann::json> ParseObject(std::string_view text);
std::optional<std::int64_t> Integer(const nlohmann::json& object, std::string_view key);
std::optional<std::string> String(const nlohmann::json& object, std::string_view key);
std::optional<bool> Bool(const nlohmann::json& object, std::string_view key);
// A decimal text of at most 18 digits with an optional leading minus.
std::optional<std::int64_t> ParseDecimal(std::string_view text);
// Writes JSON text; invalid UTF-8 that a player typed is replaced rather than thrown on.
std::string Dump(const nlohmann::json& value);

}  // namespace Server::JsonFields
