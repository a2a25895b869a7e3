#pragma once
// Chip amounts as short texts: 999,999 · 1.5M · 12.35M · 250M · 1.23B · 25B (with the device's
// decimal and group separators).
#include <cstdint>
#include <string>

namespace Utils {

class ChipUtils {
 public:
  static std::string FormatChip(std::int64_t chip);
  // A whole number with group separators ("#,0"): 1234567 → "1,234,567".
  static std::string FormatGrouped(std::int64_t value);
  // Forces a number format instead of the device's (DeviceLocale).
  static void SetNumberFormat(std::string decimalSeparator, std::string groupSeparator);
};

}  // namespace Utils
