/*
 * Copies the decoded answer field by field into plain settings, narrowing the two ratios to float;
 * an unreadable answer gives nullopt, not defaults.
 */
#include "net/RemoteSettings.h"

#include "RemoteConfig.h"

namespace {
// Out-of-range conversions to float are undefined: clamp first.
float ToFloat(double value) {
  // Just under the largest float, about 3.4e38: 1e39 becomes 3.0e38 and -1e39 becomes -3.0e38. NaN
  // fails both comparisons and passes through as NaN.
  constexpr double kMax = 3.0e38;
  return static_cast<float>(value > kMax ? kMax : value < -kMax ? -kMax : value);
}
}  // namespace

std::optional<RemoteSettings> RemoteSettings::Read(std::string_view answer, int versionCode) {
  auto r = Wire::RemoteConfig::Read(answer, versionCode);
  if (!r) return std::nullopt;
  RemoteSettings s;
  s.isWhat = r->isWhat;
  s.star = r->star;
  s.tableMult = r->tableMult;
  s.adLimit = r->adLimit;
  s.rewarded = r->rewarded;
  s.adRequest = r->adRequest;
  s.offer = r->offer;
  s.hasOfferTime = r->hasOfferTime;
  s.offerTime = r->offerTime;
  s.lastChance = r->lastChance;
  s.lostRatio = ToFloat(r->lostRatio);
  s.adPrize = r->adPrize;
  s.canWriteLog = r->canWriteLog;
  s.adRatio = ToFloat(r->adRatio);
  s.showAdOpen = r->showAdOpen;
  s.showAdEveryone = r->showAdEveryone;
  s.isViewerOpen = r->isViewerOpen;
  s.construction = r->construction;
  s.info = r->info;
  s.info110 = r->info110;
  return s;
}
