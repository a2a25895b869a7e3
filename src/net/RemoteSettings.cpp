#include "net/RemoteSettings.h"

#include <nlohmann/json.hpp>

#include "net/MessageReader.h"

using R = MessageReader;

namespace {

std::optional<bool> OptionalBool(const nlohmann::json& r, std::string_view key) {
  if (!R::Has(r, key)) return std::nullopt;
  return R::Bool(r, key);
}

// Out-of-range conversions to float are undefined: clamp first.
float ToFloat(double value) {
  constexpr double kMax = 3.0e38;
  return static_cast<float>(value > kMax ? kMax : value < -kMax ? -kMax : value);
}

std::optional<std::string> OptionalText(const nlohmann::json& r, std::string_view key) {
  if (!R::Has(r, key)) return std::nullopt;
  return R::String(r, key);
}

}  // namespace

std::optional<RemoteSettings> RemoteSettings::Read(std::string_view answer, int versionCode) {
  nlohmann::json parsed = nlohmann::json::parse(answer.begin(), answer.end(), nullptr, false);
  if (!parsed.is_array() || parsed.empty() || !parsed[0].is_object()) return std::nullopt;
  const nlohmann::json& r = parsed[0];

  RemoteSettings s;
  s.isWhat = R::Bool(r, "whatDrd" + std::to_string(versionCode));
  s.star = R::Bool(r, "star");
  if (auto mult = r.find("table_mult"); mult != r.end()) {
    if (auto value = R::ToInt64(*mult)) s.tableMult = *value;
  }
  s.adLimit = R::Int(r, "ad_limit");
  s.rewarded = R::Bool(r, "rewarded");
  s.adRequest = R::Bool(r, "ad_request");
  s.offer = R::Bool(r, "offer");
  // Only the JSON null value skips the offer's end time; an absent key passes no text.
  auto offerTime = r.find("offerTime");
  s.hasOfferTime = offerTime == r.end() || !offerTime->is_null();
  if (R::Has(r, "offerTime")) s.offerTime = R::String(r, "offerTime");
  s.lastChance = R::Bool(r, "last_chance");
  s.lostRatio = ToFloat(R::Float(r, "lost_ratio"));
  if (R::Has(r, "ad_prize")) s.adPrize = R::Int(r, "ad_prize");
  s.canWriteLog = OptionalBool(r, "can_write_log");
  s.adRatio = ToFloat(R::Float(r, "ad_ratio"));
  s.showAdOpen = OptionalBool(r, "showAdOpen");
  s.showAdEveryone = OptionalBool(r, "showAdEveryone");
  s.isViewerOpen = OptionalBool(r, "isViewerOpen");
  s.construction = OptionalText(r, "construction");
  s.info = OptionalText(r, "info");
  s.info110 = OptionalText(r, "info110");
  return s;
}
