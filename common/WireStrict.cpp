/*
 * Reads client JSON without guessing: a member that is missing, of the wrong type or out of bounds
 * comes back as nothing. ParseObject scans the nesting first and only then parses; the keyed
 * readers pick members out of an object and check for themselves that they were handed one. Dump
 * goes the other way and writes JSON text.
 */
#include "WireStrict.h"

#include <charconv>

namespace Wire::Strict {

bool NestedWithin(std::string_view text, int maxDepth) {
  int depth = 0;
  bool inString = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    // Brackets inside a string are not nesting, so they are passed over until the closing quote; a
    // backslash skips the next character, so an escaped quote does not end the string.
    if (inString) {
      if (c == '\\') ++i;
      else if (c == '"') inString = false;
    } else if (c == '"') {
      inString = true;
    } else if (c == '{' || c == '[') {
      if (++depth > maxDepth) return false;
    } else if (c == '}' || c == ']') {
      --depth;
    }
  }
  return true;
}

std::optional<json> ParseObject(std::string_view text) {
  // Nesting deeper than any message holds is refused before parsing: writing such a value back
  // out recurses once per level.
  if (!NestedWithin(text, kMaxNesting)) return std::nullopt;
  json value = json::parse(text.begin(), text.end(), nullptr, false);
  if (value.is_discarded() || !value.is_object()) return std::nullopt;
  return value;
}

std::optional<std::int64_t> ParseDecimal(std::string_view text) {
  const bool negative = !text.empty() && text.front() == '-';
  const std::size_t digits = text.size() - (negative ? 1 : 0);
  // Any 18 digits fit in 64 bits, and a lone "-" has no digits and is refused.
  if (digits == 0 || digits > 18) return std::nullopt;
  std::int64_t value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

std::optional<std::int64_t> Integer(const json& object, std::string_view key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end()) return std::nullopt;
  if (it->is_number_integer()) {
    // is_number_integer is true for unsigned values too, so those above the signed maximum are
    // refused here before the conversion could make them negative.
    if (it->is_number_unsigned() && it->get<std::uint64_t>() > static_cast<std::uint64_t>(INT64_MAX))
      return std::nullopt;
    return it->get<std::int64_t>();
  }
  if (it->is_string()) return ParseDecimal(it->get_ref<const std::string&>());
  return std::nullopt;
}

std::optional<std::string> String(const json& object, std::string_view key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end() || !it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<bool> Bool(const json& object, std::string_view key) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end() || !it->is_boolean()) return std::nullopt;
  return it->get<bool>();
}

bool Given(const json& object, std::string_view key) {
  if (!object.is_object()) return false;
  auto it = object.find(key);
  return it != object.end() && !it->is_null();
}

std::optional<std::vector<std::string>> Ids(const json& object, std::string_view key, std::size_t max,
                                            bool allowEmpty) {
  if (!object.is_object()) return std::nullopt;
  auto it = object.find(key);
  if (it == object.end() || !it->is_array() || it->size() > max || (!allowEmpty && it->empty())) return std::nullopt;
  std::vector<std::string> ids;
  for (const auto& id : *it) {
    // One bad element refuses the whole list. The type test must come first, because get_ref
    // throws on a value that is not a string.
    if (!id.is_string() || id.get_ref<const std::string&>().empty() || id.get_ref<const std::string&>().size() > 128)
      return std::nullopt;
    ids.push_back(id.get<std::string>());
  }
  return ids;
}

// The -1 keeps the text compact, on a single line.
std::string Dump(const json& value) { return value.dump(-1, ' ', false, json::error_handler_t::replace); }

}  // namespace Wire::Strict
