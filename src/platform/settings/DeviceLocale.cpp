/*
 * Supplies number separators and a time format from the system locale, with values forced by the
 * setters taking precedence. The locale is read once and cached, and one mutex guards the cache
 * and the forced values.
 */
#include "platform/settings/DeviceLocale.h"

#include <langinfo.h>
#include <locale.h>

#include <mutex>
#include <optional>

namespace {

// The initial values stand whenever the locale gives nothing usable.
struct Formats {
  std::string decimalSeparator = ".";
  std::string groupSeparator = ",";
  std::string longTimeFormat = "%H:%M:%S";
  locale_t timeLocale = nullptr;
};

std::mutex mutex;
std::optional<Formats> formats;
std::optional<std::string> forcedDecimal, forcedGroup, forcedTime;

// Reads the environment's locale once; a locale the system does not have reads as C.
const Formats& Current() {
  // Callers must hold the mutex: this fills the shared cache without locking.
  if (formats) return *formats;
  Formats f;
  if (locale_t numeric = newlocale(LC_NUMERIC_MASK, "", nullptr)) {
    std::string decimal = nl_langinfo_l(RADIXCHAR, numeric);
    std::string group = nl_langinfo_l(THOUSEP, numeric);
    // No grouping (C, POSIX): the invariant format, as on a device without a culture.
    if (!group.empty() && !decimal.empty()) {
      f.decimalSeparator = decimal;
      f.groupSeparator = group;
    }
    freelocale(numeric);
  }
  // Not freed like the numeric one, because LongTime formats with it later.
  f.timeLocale = newlocale(LC_TIME_MASK, "", nullptr);
  if (!f.timeLocale) f.timeLocale = newlocale(LC_TIME_MASK, "C", nullptr);
  if (f.timeLocale) {
    std::string pattern = nl_langinfo_l(T_FMT, f.timeLocale);
    if (!pattern.empty()) f.longTimeFormat = pattern;
  }
  formats = std::move(f);
  return *formats;
}

}  // namespace

std::string DeviceLocale::DecimalSeparator() {
  std::lock_guard lock(mutex);
  return forcedDecimal ? *forcedDecimal : Current().decimalSeparator;
}

std::string DeviceLocale::GroupSeparator() {
  std::lock_guard lock(mutex);
  return forcedGroup ? *forcedGroup : Current().groupSeparator;
}

void DeviceLocale::SetNumberFormat(std::string decimalSeparator, std::string groupSeparator) {
  std::lock_guard lock(mutex);
  forcedDecimal = std::move(decimalSeparator);
  forcedGroup = std::move(groupSeparator);
}

// A forced pattern replaces only the layout; names such as weekdays still come from the system's
// time locale.
std::string DeviceLocale::LongTime(const std::tm& localTime) {
  std::lock_guard lock(mutex);
  const Formats& f = Current();
  const std::string& pattern = forcedTime ? *forcedTime : f.longTimeFormat;
  char buffer[128];
  size_t n = f.timeLocale ? strftime_l(buffer, sizeof buffer, pattern.c_str(), &localTime, f.timeLocale)
                          : std::strftime(buffer, sizeof buffer, pattern.c_str(), &localTime);
  // strftime returns 0 when the text does not fit the buffer, which gives an empty string.
  return std::string(buffer, n);
}

void DeviceLocale::SetLongTimeFormat(std::string strftimePattern) {
  std::lock_guard lock(mutex);
  forcedTime = std::move(strftimePattern);
}

// Drops only the forced values; the cached locale stays.
void DeviceLocale::Reset() {
  std::lock_guard lock(mutex);
  forcedDecimal.reset();
  forcedGroup.reset();
  forcedTime.reset();
}
