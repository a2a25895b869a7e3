#pragma once
// How the client reads what the server sends: the one tolerant rule, used by every reader of a
// server message in the catalogue and nowhere redefined.
//
//  - Nothing throws. A missing key, or a value of a type the rule does not take, reads as the
//    caller's default (0, false, "" unless the reader names another).
//  - A number may come as a JSON number or as a decimal text ("5000" reads 5000). A fraction is
//    cut towards zero; a value outside the asked width reads as the default.
//  - A flag is true/false, or the text "true"/"false" ("True"/"False" too).
//  - A text is a JSON string; a whole number reads as its decimal text.
//  - A list stops at the reader's bound (no real message is longer); an element that cannot be
//    read takes the element's default.
//  - Texts shown to a player (names) lose their control characters.
//
// The server reads what clients send by the strict rule of WireStrict.h instead.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Wire::Tolerant {

using nlohmann::json;

// A deck has 52 cards: no hand or pile is longer.
inline constexpr std::size_t kMaxCards = 52;
// No page the server serves is longer.
inline constexpr std::size_t kMaxListItems = 1000;

// The JSON object in `text`; nullopt when the text is not valid JSON or not an object.
std::optional<json> ParseObject(std::string_view text);
// Any JSON value in `text`; nullopt when it is not valid JSON.
std::optional<json> Parse(std::string_view text);

// The member `key`, or nullptr when `object` is not an object or has no such key.
const json* Find(const json& object, std::string_view key);
// The member `key` when it is an object, else an empty object.
const json& Object(const json& object, std::string_view key);
bool Has(const json& object, std::string_view key);
// Present and not the JSON null value.
bool HasValue(const json& object, std::string_view key);

std::int32_t Int(const json& object, std::string_view key, std::int32_t absent = 0);
std::int64_t Int64(const json& object, std::string_view key, std::int64_t absent = 0);
double Float(const json& object, std::string_view key, double absent = 0);
bool Bool(const json& object, std::string_view key, bool absent = false);
std::string Text(const json& object, std::string_view key);
// A text shown to the player: Text without control characters.
std::string Name(const json& object, std::string_view key);
// Card numbers kept as sent (also outside 1..52) up to kMaxCards; an unreadable element is 0,
// the placeholder the table skips.
std::vector<int> Cards(const json& object, std::string_view key);
std::vector<std::string> Texts(const json& object, std::string_view key);

// The value itself, by the same rule.
std::optional<std::int64_t> ToInt64(const json& value);
std::string ToText(const json& value);

// Each element of the list `key` read by `read`, up to kMaxListItems.
template <class T, class ReadOne>
std::vector<T> List(const json& object, std::string_view key, ReadOne read) {
  std::vector<T> items;
  const json* list = Find(object, key);
  if (!list || !list->is_array()) return items;
  for (const auto& item : *list) {
    if (items.size() >= kMaxListItems) break;
    items.push_back(read(item));
  }
  return items;
}

// Removes C0 controls, DEL and C1 controls (U+0080..U+009F) from UTF-8 text.
std::string StripControlCharacters(std::string_view text);

}  // namespace Wire::Tolerant
