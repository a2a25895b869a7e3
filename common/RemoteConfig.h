#pragma once
// The remote settings: the answer of "rc", a JSON array whose first element holds the switches.
// The server writes its built-in values (an operator's "remote_settings" are merged over them);
// the client reads them by the tolerant rule into plain values.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace Wire {

struct RemoteConfig {
  bool isWhat = false;  // "whatDrd" + the client's version code
  bool star = false;
  std::optional<std::int64_t> tableMult;  // when present and a number
  int adLimit = 0;
  bool rewarded = false;
  bool adRequest = false;
  bool offer = false;
  // "offerTime": the end time is set unless the key holds JSON null; an absent key gives no text.
  bool hasOfferTime = false;
  std::optional<std::string> offerTime;
  bool lastChance = false;
  double lostRatio = 0;
  int adPrize = 100;  // when absent
  std::optional<bool> canWriteLog;
  double adRatio = 0;
  std::optional<bool> showAdOpen;
  std::optional<bool> showAdEveryone;
  std::optional<bool> isViewerOpen;
  std::optional<std::string> construction;
  std::optional<std::string> info;
  std::optional<std::string> info110;

  // The switches of a local game (no ads, offers or notices) for the given table multiplier,
  // as the first element's object.
  static nlohmann::json LocalDefaults(std::int64_t tableMult);
  // nullopt when the answer is not an array whose first element is an object.
  static std::optional<RemoteConfig> Read(std::string_view answer, int versionCode);
};

}  // namespace Wire
