#pragma once
// The remote settings of the "rc" answer (Wire::RemoteConfig), read once into the values the
// client applies (never throws); NetworkManager applies them in their order.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class RemoteSettings {
 public:
  // nullopt when the answer is not an array whose first element is an object.
  static std::optional<RemoteSettings> Read(std::string_view answer, int versionCode);

  bool isWhat = false;  // "whatDrd" + the version code
  bool star = false;
  std::optional<std::int64_t> tableMult;  // "table_mult", when present and a number
  int adLimit = 0;
  bool rewarded = false;
  bool adRequest = false;
  bool offer = false;
  // "offerTime": the end time is set unless the key holds JSON null; an absent key gives no text.
  bool hasOfferTime = false;
  std::optional<std::string> offerTime;
  bool lastChance = false;
  float lostRatio = 0;
  int adPrize = 100;  // when "ad_prize" is absent
  std::optional<bool> canWriteLog;  // "can_write_log"
  float adRatio = 0;
  std::optional<bool> showAdOpen;
  std::optional<bool> showAdEveryone;
  std::optional<bool> isViewerOpen;
  std::optional<std::string> construction;
  std::optional<std::string> info;
  std::optional<std::string> info110;
};
