/*
 * Builds the switches of a local game and reads the "rc" answer into plain values. Read first
 * insists on the outer shape, an array starting with an object, and then takes each key on its
 * own, so one missing switch does not spoil the others. The optional fields keep "not sent" apart
 * from "sent as false or empty".
 */
#include "RemoteConfig.h"

#include "WireRead.h"

namespace Wire {

using nlohmann::json;
namespace T = Tolerant;

namespace {
constexpr const char* kWhatPrefix = "whatDrd";
constexpr int kLocalVersion = 124;
constexpr const char* kStar = "star";
constexpr const char* kTableMult = "table_mult";
constexpr const char* kAdLimit = "ad_limit";
constexpr const char* kRewarded = "rewarded";
constexpr const char* kAdRequest = "ad_request";
constexpr const char* kOffer = "offer";
constexpr const char* kOfferTime = "offerTime";
constexpr const char* kLastChance = "last_chance";
constexpr const char* kLostRatio = "lost_ratio";
constexpr const char* kAdPrize = "ad_prize";
constexpr const char* kCanWriteLog = "can_write_log";
constexpr const char* kAdRatio = "ad_ratio";
constexpr const char* kShowAdOpen = "showAdOpen";
constexpr const char* kShowAdEveryone = "showAdEveryone";
constexpr const char* kIsViewerOpen = "isViewerOpen";
constexpr const char* kConstruction = "construction";
constexpr const char* kInfo = "info";
constexpr const char* kInfo110 = "info110";

// The presence test comes first because T::Bool gives a plain bool, which could not tell an absent
// key from false.
std::optional<bool> OptionalBool(const json& r, const char* key) {
  if (!T::Has(r, key)) return std::nullopt;
  return T::Bool(r, key);
}

std::optional<std::string> OptionalText(const json& r, const char* key) {
  if (!T::Has(r, key)) return std::nullopt;
  return T::Text(r, key);
}
}  // namespace

// Gives the bare object, which has to be wrapped in an array before its text is acceptable to
// Read. The showAdOpen, construction and info keys are left out, so their optional fields stay
// unset when this is read.
json RemoteConfig::LocalDefaults(std::int64_t tableMult) {
  return {{kWhatPrefix + std::to_string(kLocalVersion), false},
          {kStar, false},
          {kTableMult, tableMult},
          {kAdLimit, 0},
          {kRewarded, false},
          {kAdRequest, false},
          {kOffer, false},
          {kOfferTime, nullptr},
          {kLastChance, false},
          {kLostRatio, 0.5},
          {kAdPrize, 100},
          {kCanWriteLog, false},
          {kAdRatio, 1.0},
          {kShowAdEveryone, false},
          {kIsViewerOpen, true}};
}

std::optional<RemoteConfig> RemoteConfig::Read(std::string_view answer, int versionCode) {
  auto parsed = T::Parse(answer);
  // The order matters: element 0 is looked at only once the value is known to be a non-empty
  // array.
  if (!parsed || !parsed->is_array() || parsed->empty() || !(*parsed)[0].is_object()) return std::nullopt;
  const json& r = (*parsed)[0];
  RemoteConfig s;
  // The key depends on the caller's version: 130 looks for "whatDrd130", so an answer holding just
  // "whatDrd124" does not switch it on.
  s.isWhat = T::Bool(r, kWhatPrefix + std::to_string(versionCode));
  s.star = T::Bool(r, kStar);
  if (const json* mult = T::Find(r, kTableMult)) s.tableMult = T::ToInt64(*mult);
  s.adLimit = T::Int(r, kAdLimit);
  s.rewarded = T::Bool(r, kRewarded);
  s.adRequest = T::Bool(r, kAdRequest);
  s.offer = T::Bool(r, kOffer);
  // Only the JSON null value skips the offer's end time; an absent key passes no text.
  const json* offerTime = T::Find(r, kOfferTime);
  // Three cases: null gives false, an absent key gives true with offerTime unset, and any other
  // value gives true with its text.
  s.hasOfferTime = !offerTime || !offerTime->is_null();
  // A JSON null comes through here too, so hasOfferTime is the field that tells whether there is
  // an end time.
  if (offerTime) s.offerTime = T::Text(r, kOfferTime);
  s.lastChance = T::Bool(r, kLastChance);
  s.lostRatio = T::Float(r, kLostRatio);
  // Guarded so that an absent key leaves the field's default of 100.
  if (T::Has(r, kAdPrize)) s.adPrize = T::Int(r, kAdPrize);
  s.canWriteLog = OptionalBool(r, kCanWriteLog);
  s.adRatio = T::Float(r, kAdRatio);
  s.showAdOpen = OptionalBool(r, kShowAdOpen);
  s.showAdEveryone = OptionalBool(r, kShowAdEveryone);
  s.isViewerOpen = OptionalBool(r, kIsViewerOpen);
  s.construction = OptionalText(r, kConstruction);
  s.info = OptionalText(r, kInfo);
  s.info110 = OptionalText(r, kInfo110);
  return s;
}

}  // namespace Wire
