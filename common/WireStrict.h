#pragma once
// How the server reads what clients send: the one strict rule. A number is a JSON integer or a
// decimal text of at most 18 digits (optional leading minus); a text is a JSON string; a flag is
// true or false. Anything else (a float, "12abc", a huge value, a number where a text belongs)
// is refused, never guessed: the reader returns nothing and the server answers with the
// protocol's error (code 3, bad input).
//
// Writers live here too: every side writes JSON text through Dump.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

namespace Wire::Strict {

using nlohmann::json;

// How deep objects and lists may nest in what a client sends (the deepest message holds 4).
inline constexpr int kMaxNesting = 32;
// Whether no object or list in a JSON text lies deeper than `maxDepth` (scanned, not parsed).
bool NestedWithin(std::string_view text, int maxDepth);
// The object a text holds, or nothing when it is not a JSON object or nests past kMaxNesting.
std::optional<json> ParseObject(std::string_view text);
std::optional<std::int64_t> Integer(const json& object, std::string_view key);
std::optional<std::string> String(const json& object, std::string_view key);
std::optional<bool> Bool(const json& object, std::string_view key);
// Present and not null.
bool Given(const json& object, std::string_view key);
// A list of 1..max (0..max when `allowEmpty`) non-empty texts of at most 128 bytes.
std::optional<std::vector<std::string>> Ids(const json& object, std::string_view key, std::size_t max,
                                            bool allowEmpty);
// A decimal text of at most 18 digits with an optional leading minus.
std::optional<std::int64_t> ParseDecimal(std::string_view text);

// Writes JSON text; invalid UTF-8 that a player typed is replaced rather than thrown on.
std::string Dump(const json& value);

}  // namespace Wire::Strict
