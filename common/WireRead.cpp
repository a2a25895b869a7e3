/*
 * Turns loosely typed JSON into plain values, falling back to a default instead of throwing. Parse
 * and ParseObject make the value; the keyed readers look a member up through Find, which also
 * copes with a parent that is not an object, then convert it with ToInt64, ToText or checks of
 * their own. A pointer from Find points into the caller's JSON, so it must not be used after that
 * JSON is changed or destroyed.
 */
#include "WireRead.h"

#include <charconv>
#include <cmath>
#include <limits>

namespace Wire::Tolerant {

namespace {
// Succeeds only when the whole text is one number: "12abc" stops early at the "a" and is refused.
// So is "1.5", although the JSON number 1.5 reads as 1 through ToInt64.
std::optional<std::int64_t> ParseDecimal(std::string_view text) {
  // from_chars takes a minus but no plus, so a leading plus is dropped first.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  std::int64_t value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end) return std::nullopt;
  return value;
}
}  // namespace

std::optional<json> ParseObject(std::string_view text) {
  json parsed = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  // Also covers text that failed to parse, since a discarded value is not an object.
  if (!parsed.is_object()) return std::nullopt;
  return parsed;
}

std::optional<json> Parse(std::string_view text) {
  json parsed = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  // The text "null" is valid JSON and comes back as a null value; only a failed parse is
  // discarded.
  if (parsed.is_discarded()) return std::nullopt;
  return parsed;
}

const json* Find(const json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

const json& Object(const json& object, std::string_view key) {
  // Static, so the reference returned for a missing member stays valid after the call.
  static const json empty = json::object();
  const json* value = Find(object, key);
  return value && value->is_object() ? *value : empty;
}

bool Has(const json& object, std::string_view key) { return Find(object, key) != nullptr; }

bool HasValue(const json& object, std::string_view key) {
  const json* value = Find(object, key);
  return value && !value->is_null();
}

std::optional<std::int64_t> ToInt64(const json& value) {
  switch (value.type()) {
    case json::value_t::number_integer:
      return value.get<std::int64_t>();
    case json::value_t::number_unsigned: {
      auto u = value.get<std::uint64_t>();
      // Without this check a value above the signed maximum would turn negative in the cast.
      if (u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
      return static_cast<std::int64_t>(u);
    }
    case json::value_t::number_float: {
      double d = value.get<double>();
      // Converting an out-of-range double is undefined: check before the cast.
      if (!std::isfinite(d) || d >= 9.2e18 || d <= -9.2e18) return std::nullopt;
      return static_cast<std::int64_t>(d);
    }
    case json::value_t::string:
      return ParseDecimal(value.get_ref<const std::string&>());
    default:
      return std::nullopt;
  }
}

std::string ToText(const json& value) {
  if (value.is_string()) return value.get<std::string>();
  if (value.is_number_integer() || value.is_number_unsigned()) return value.dump();
  return "";
}

std::int32_t Int(const json& object, std::string_view key, std::int32_t absent) {
  const json* value = Find(object, key);
  if (!value) return absent;
  // Goes through 64 bits first so the range can be checked: 3000000000 gives `absent` rather than
  // wrapping to a negative number.
  auto n = ToInt64(*value);
  if (!n || *n < std::numeric_limits<std::int32_t>::min() || *n > std::numeric_limits<std::int32_t>::max())
    return absent;
  return static_cast<std::int32_t>(*n);
}

std::int64_t Int64(const json& object, std::string_view key, std::int64_t absent) {
  const json* value = Find(object, key);
  if (!value) return absent;
  return ToInt64(*value).value_or(absent);
}

double Float(const json& object, std::string_view key, double absent) {
  const json* value = Find(object, key);
  if (!value) return absent;
  if (value->is_number()) {
    double d = value->get<double>();
    return std::isfinite(d) ? d : absent;
  }
  if (value->is_string()) {
    const std::string& text = value->get_ref<const std::string&>();
    double d = 0;
    // Unlike in the integer texts, a leading plus is refused here. from_chars does accept "inf"
    // and "nan", hence the finite check below.
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), d);
    if (ec == std::errc() && ptr == text.data() + text.size() && !text.empty() && std::isfinite(d)) return d;
  }
  return absent;
}

bool Bool(const json& object, std::string_view key, bool absent) {
  const json* value = Find(object, key);
  if (!value) return absent;
  if (value->is_boolean()) return value->get<bool>();
  if (value->is_string()) {
    const std::string& text = value->get_ref<const std::string&>();
    if (text == "true" || text == "True") return true;
    if (text == "false" || text == "False") return false;
  }
  return absent;
}

std::string Text(const json& object, std::string_view key) {
  const json* value = Find(object, key);
  return value ? ToText(*value) : "";
}

std::string Name(const json& object, std::string_view key) { return StripControlCharacters(Text(object, key)); }

std::vector<int> Cards(const json& object, std::string_view key) {
  std::vector<int> cards;
  const json* list = Find(object, key);
  if (!list || !list->is_array()) return cards;
  for (const json& element : *list) {
    if (cards.size() == kMaxCards) break;
    auto n = ToInt64(element);
    // A bad element still takes its place, so later cards keep their index: [5, "x", 7] gives 5,
    // 0, 7.
    bool fits = n && *n >= std::numeric_limits<int>::min() && *n <= std::numeric_limits<int>::max();
    cards.push_back(fits ? static_cast<int>(*n) : 0);
  }
  return cards;
}

std::vector<std::string> Texts(const json& object, std::string_view key) {
  return List<std::string>(object, key, [](const json& item) { return ToText(item); });
}

std::string StripControlCharacters(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x20 || c == 0x7F) continue;
    // U+0080..U+009F are encoded as C2 80..C2 9F.
    if (c == 0xC2 && i + 1 < text.size()) {
      auto next = static_cast<unsigned char>(text[i + 1]);
      // C2 also leads printable characters, so only this range is dropped: C2 85 goes, both bytes,
      // while C2 A9 stays.
      if (next >= 0x80 && next <= 0x9F) {
        ++i;
        continue;
      }
    }
    out.push_back(static_cast<char>(c));
  }
  return out;
}

}  // namespace Wire::Tolerant
