#pragma once
// Countdown texts ("05:00", "01:02:05") and Turkish relative times ("3 dakika önce", "Dün").
#include <cstdint>
#include <string>

namespace Utils {

class DateUtils {
 public:
  static constexpr std::int64_t SECOND = 1;
  static constexpr std::int64_t MINUTE = 60;
  static constexpr std::int64_t HOUR = 3600;
  static constexpr std::int64_t DAY = 86400;
  static constexpr std::int64_t MONTH = 2592000;

  // Seconds to "[h:]mm:ss"; a negative duration shows as 00:00.
  static std::string GetFormattedText(std::int64_t totalDuration);
  // Unix seconds to a relative time from now (UTC).
  static std::string GetCumulativeTime(std::int64_t time);
  // The same from a given now, in Unix seconds.
  static std::string GetCumulativeTime(std::int64_t time, std::int64_t now);
  static std::int64_t UnixNow();
};

}  // namespace Utils
