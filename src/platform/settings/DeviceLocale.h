#pragma once
// The device's number and time formats, read from the process's locale environment (LC_ALL,
// LC_NUMERIC, LC_TIME, LANG) at first use, or forced. A locale without digit grouping (C, POSIX)
// formats numbers as the invariant culture does: "." and ",".
#include <ctime>
#include <string>

class DeviceLocale {
 public:
  static std::string DecimalSeparator();
  static std::string GroupSeparator();
  static void SetNumberFormat(std::string decimalSeparator, std::string groupSeparator);

  // The locale's long time format ("13:45:12" in the C locale, "01:45:12 PM" in en_US).
  static std::string LongTime(const std::tm& localTime);
  // A strftime pattern to use instead of the locale's.
  static void SetLongTimeFormat(std::string strftimePattern);

  // Back to the environment's formats.
  static void Reset();
};
