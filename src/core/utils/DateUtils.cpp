#include "core/utils/DateUtils.h"

#include <chrono>

namespace Utils {

namespace {

std::string TwoDigits(std::int64_t value) { return (value < 10 ? "0" : "") + std::to_string(value); }

}  // namespace

std::string DateUtils::GetFormattedText(std::int64_t totalDuration) {
  // A countdown past its end shows 00:00 rather than negative parts.
  if (totalDuration < 0) totalDuration = 0;
  std::int64_t hours = totalDuration / HOUR;
  std::int64_t minutes = totalDuration % HOUR / MINUTE;
  std::int64_t seconds = totalDuration % HOUR % MINUTE;
  std::string text;
  if (hours != 0) text += (totalDuration < 10 * HOUR ? "0" : "") + std::to_string(hours) + ":";
  return text + TwoDigits(minutes) + ":" + TwoDigits(seconds);
}

std::string DateUtils::GetCumulativeTime(std::int64_t time) { return GetCumulativeTime(time, UnixNow()); }

std::string DateUtils::GetCumulativeTime(std::int64_t time, std::int64_t now) {
  // The parts come from the distance, so a stamp a little ahead of this device's clock reads as
  // just as long ago instead of showing negative numbers.
  std::int64_t t = now >= time ? now - time : time - now;
  std::int64_t seconds = t % MINUTE;
  std::int64_t minutes = t / MINUTE % 60;
  std::int64_t hours = t / HOUR % 24;
  std::int64_t days = t / DAY;
  if (t < MINUTE) return seconds == 1 ? "Bir saniye önce" : std::to_string(seconds) + " saniye önce";
  if (t < 2 * MINUTE) return "1 dakika önce";
  if (t < HOUR) return std::to_string(minutes) + " dakika önce";
  if (t < DAY) return std::to_string(hours) + " saat önce";
  if (t < 2 * DAY) return "Dün";
  if (t < MONTH) return std::to_string(days) + " gün önce";
  if (t < 12 * MONTH) {
    std::int64_t months = days / 30;
    return months < 2 ? "Bir ay önce" : std::to_string(months) + " ay önce";
  }
  std::int64_t years = days / 365;
  return years < 2 ? "Bir yıl önce" : std::to_string(years) + " yıl önce";
}

std::int64_t DateUtils::UnixNow() {
  return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch()).count();
}

}  // namespace Utils
