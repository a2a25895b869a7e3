/*
 * Gives the client's response classes one stateless place to read server JSON. A caller first
 * turns the text into an object with ParseObject and stops on nullopt; the other readers then pick
 * values out of that object by key.
 */
#pragma once
// The client's name for the one tolerant rule by which everything the server sends is read
// (common/WireRead.h, where the rule is written down). Each call forwards to Wire::Tolerant.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "WireRead.h"

class MessageReader {
 public:
  // An alias rather than a second number, so the client and the wire code cannot disagree about
  // the limit.
  static constexpr std::size_t kMaxCards = Wire::Tolerant::kMaxCards;

  static std::optional<nlohmann::json> ParseObject(std::string_view text) { return Wire::Tolerant::ParseObject(text); }
  static bool Has(const nlohmann::json& o, std::string_view key) { return Wire::Tolerant::Has(o, key); }
  static bool HasValue(const nlohmann::json& o, std::string_view key) { return Wire::Tolerant::HasValue(o, key); }
  // The default declared here is always passed on, so a caller who gives no third argument gets
  // this 0 and not a default of Wire::Tolerant.
  static std::int32_t Int(const nlohmann::json& o, std::string_view key, std::int32_t absent = 0) {
    return Wire::Tolerant::Int(o, key, absent);
  }
  static std::int64_t Int64(const nlohmann::json& o, std::string_view key, std::int64_t absent = 0) {
    return Wire::Tolerant::Int64(o, key, absent);
  }
  static double Float(const nlohmann::json& o, std::string_view key, double absent = 0) {
    return Wire::Tolerant::Float(o, key, absent);
  }
  static bool Bool(const nlohmann::json& o, std::string_view key, bool absent = false) {
    return Wire::Tolerant::Bool(o, key, absent);
  }
  // Forwards to Text, not to a function of the same name.
  static std::string String(const nlohmann::json& o, std::string_view key) { return Wire::Tolerant::Text(o, key); }
  static std::string Name(const nlohmann::json& o, std::string_view key) { return Wire::Tolerant::Name(o, key); }
  static std::vector<int> Cards(const nlohmann::json& o, std::string_view key) { return Wire::Tolerant::Cards(o, key); }
  // Takes the value itself rather than an object and a key.
  static std::optional<std::int64_t> ToInt64(const nlohmann::json& value) { return Wire::Tolerant::ToInt64(value); }
  static std::string ToText(const nlohmann::json& value) { return Wire::Tolerant::ToText(value); }
  static std::string StripControlCharacters(std::string_view text) {
    return Wire::Tolerant::StripControlCharacters(text);
  }
};
