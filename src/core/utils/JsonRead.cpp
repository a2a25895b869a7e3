/*
 * Reads values out of parsed JSON, with a default for a bad shape. JsonFind does the lookup, the
 * typed readers add a type check, and the integer readers go through JsonAsInt64 to share its
 * range rules. ParseInt64 stands apart and works on plain text.
 */
#include "core/utils/JsonRead.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Utils {

const nlohmann::json* JsonFind(const nlohmann::json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const nlohmann::json& JsonObject(const nlohmann::json& object, std::string_view key) {
  // Static, so the returned reference stays valid after the call.
  static const nlohmann::json empty = nlohmann::json::object();
  const nlohmann::json* value = JsonFind(object, key);
  return value && value->is_object() ? *value : empty;
}

std::int64_t JsonAsInt64(const nlohmann::json& value) {
  // The library counts unsigned numbers as integers too, so they are excluded here and
  // range-checked below.
  if (value.is_number_integer() && !value.is_number_unsigned()) return value.get<std::int64_t>();
  if (value.is_number_unsigned()) {
    auto u = value.get<std::uint64_t>();
    return u <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()) ? static_cast<std::int64_t>(u) : 0;
  }
  if (value.is_number_float()) {
    double d = value.get<double>();
    // 2^63 is exactly representable; anything at or past it does not fit.
    if (!std::isfinite(d) || d >= 9223372036854775808.0 || d < -9223372036854775808.0) return 0;
    // The fraction is cut toward zero: 2.9 gives 2 and -2.9 gives -2.
    return static_cast<std::int64_t>(d);
  }
  return 0;
}

std::int64_t JsonInt64(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* value = JsonFind(object, key);
  return value ? JsonAsInt64(*value) : 0;
}

int JsonInt(const nlohmann::json& object, std::string_view key) {
  std::int64_t v = JsonInt64(object, key);
  // 3000000000 fits 64 bits but not int, so it reads as 0.
  if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return 0;
  return static_cast<int>(v);
}

bool JsonBool(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* value = JsonFind(object, key);
  return value && value->is_boolean() && value->get<bool>();
}

std::string JsonString(const nlohmann::json& object, std::string_view key) {
  const nlohmann::json* value = JsonFind(object, key);
  return value && value->is_string() ? value->get<std::string>() : std::string();
}

std::int64_t ParseInt64(std::string_view text, std::int64_t fallback) {
  // from_chars accepts a minus sign but no plus.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t v = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  // "12a" yields 12 but stops before the end, so it gives the fallback, as does an overflow.
  if (ec != std::errc() || end != text.data() + text.size() || text.empty()) return fallback;
  return v;
}

}  // namespace Utils
