#include "core/utils/ChipUtils.h"

#include "platform/settings/DeviceLocale.h"

namespace Utils {

namespace {

std::string GroupDigits(std::uint64_t magnitude, const std::string& groupSeparator) {
  std::string digits = std::to_string(magnitude);
  std::string out;
  out.reserve(digits.size() + digits.size() / 3 * groupSeparator.size());
  for (size_t i = 0; i < digits.size(); ++i) {
    if (i > 0 && (digits.size() - i) % 3 == 0) out += groupSeparator;
    out += digits[i];
  }
  return out;
}

// chip / unit with up to `decimals` digits after the separator, rounded half away from zero and
// trailing zeros dropped ("0.#" / "0.##"). Integer arithmetic: exact where a double would land a
// hair below a half (1005000 / 1e6 is 1.00499999…, yet shows as 1.01).
std::string Scaled(std::int64_t chip, std::int64_t unit, int decimals, const char* suffix) {
  std::int64_t step = unit;
  for (int i = 0; i < decimals; ++i) step /= 10;
  std::uint64_t q =
      (static_cast<std::uint64_t>(chip) + static_cast<std::uint64_t>(step / 2)) / static_cast<std::uint64_t>(step);
  std::uint64_t pow = 1;
  for (int i = 0; i < decimals; ++i) pow *= 10;
  std::uint64_t whole = q / pow;
  std::uint64_t fraction = q % pow;
  std::string out = std::to_string(whole);
  if (fraction != 0) {
    std::string digits = std::to_string(fraction);
    digits.insert(0, static_cast<size_t>(decimals) - digits.size(), '0');
    while (!digits.empty() && digits.back() == '0') digits.pop_back();
    out += DeviceLocale::DecimalSeparator() + digits;
  }
  return out + suffix;
}

}  // namespace

std::string ChipUtils::FormatGrouped(std::int64_t value) {
  // The magnitude as unsigned: -INT64_MIN does not fit in a signed value.
  std::uint64_t magnitude = value < 0 ? 0 - static_cast<std::uint64_t>(value) : static_cast<std::uint64_t>(value);
  return (value < 0 ? "-" : "") + GroupDigits(magnitude, DeviceLocale::GroupSeparator());
}

std::string ChipUtils::FormatChip(std::int64_t chip) {
  if (chip >= 10'000'000'000) return Scaled(chip, 1'000'000'000, 1, "B");
  if (chip >= 1'000'000'000) return Scaled(chip, 1'000'000'000, 2, "B");
  if (chip >= 100'000'000) return Scaled(chip, 1'000'000, 1, "M");
  if (chip >= 1'000'000) return Scaled(chip, 1'000'000, 2, "M");
  return FormatGrouped(chip);
}

void ChipUtils::SetNumberFormat(std::string decimalSeparator, std::string groupSeparator) {
  DeviceLocale::SetNumberFormat(std::move(decimalSeparator), std::move(groupSeparator));
}

}  // namespace Utils
