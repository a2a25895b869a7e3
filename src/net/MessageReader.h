#pragma once
// Reads the game server's JSON texts without ever throwing: a missing key or a value of the
// wrong type reads as the caller's default, numbers may also come as decimal text, and lists are
// cut at a length no real message reaches. Everything a message class needs, in one place.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

class MessageReader {
 public:
  // A deck has 52 cards: no hand, pile or list of a real message is longer.
  static constexpr std::size_t kMaxCards = 52;

  // The JSON object in `text`; nullopt when the text is not valid JSON or not an object.
  static std::optional<nlohmann::json> ParseObject(std::string_view text);

  static bool Has(const nlohmann::json& object, std::string_view key);
  // Present and not the JSON null value.
  static bool HasValue(const nlohmann::json& object, std::string_view key);

  // A 32-bit integer: a JSON number in range (fractions dropped) or a decimal text.
  static std::int32_t Int(const nlohmann::json& object, std::string_view key, std::int32_t absent = 0);
  static std::int64_t Int64(const nlohmann::json& object, std::string_view key, std::int64_t absent = 0);
  static double Float(const nlohmann::json& object, std::string_view key, double absent = 0);
  // true or false, or the text "true"/"false".
  static bool Bool(const nlohmann::json& object, std::string_view key, bool absent = false);
  // A text; a number reads as its decimal text; anything else as "".
  static std::string String(const nlohmann::json& object, std::string_view key);
  // A text shown to the player: String with the control characters removed.
  static std::string Name(const nlohmann::json& object, std::string_view key);
  // A list of card numbers, kept as sent (numbers outside 1..52 included) up to kMaxCards;
  // an element that is not a number reads as 0, the placeholder the table skips.
  static std::vector<int> Cards(const nlohmann::json& object, std::string_view key);

  // The value itself, read the same way as the keyed forms.
  static std::optional<std::int64_t> ToInt64(const nlohmann::json& value);
  static std::string ToText(const nlohmann::json& value);

  // Removes C0 controls, DEL and C1 controls (U+0080..U+009F) from UTF-8 text.
  static std::string StripControlCharacters(std::string_view text);
};
