#pragma once
// Tolerant readers for the server's JSON: a missing key or a value of the wrong type reads as
// 0, false or empty, and nothing here throws.
#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Utils {

// The member `key` of `object`, or nullptr when `object` is not an object or has no such key.
const nlohmann::json* JsonFind(const nlohmann::json& object, std::string_view key);
// The member `key` when it is an object, else an empty object.
const nlohmann::json& JsonObject(const nlohmann::json& object, std::string_view key);

// A JSON integer (or an integral float) in range; anything else is 0.
std::int64_t JsonInt64(const nlohmann::json& object, std::string_view key);
// As JsonInt64, but values outside the 32-bit range are 0.
int JsonInt(const nlohmann::json& object, std::string_view key);
bool JsonBool(const nlohmann::json& object, std::string_view key);
std::string JsonString(const nlohmann::json& object, std::string_view key);

// The value itself, as above.
std::int64_t JsonAsInt64(const nlohmann::json& value);
// A whole decimal number (optional sign) in 64-bit range, else 0: "12" → 12, "1x", "" → 0.
std::int64_t ParseInt64(std::string_view text, std::int64_t fallback = 0);

}  // namespace Utils
