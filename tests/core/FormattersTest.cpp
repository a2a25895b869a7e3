/*
 * Pins the exact text produced for chip amounts and for time spans. The chip tests force the
 * separators first, because the output depends on process-wide locale settings, and the fixture
 * resets them afterwards. The date tests pass a fixed present moment where they can, so that their
 * results do not depend on when they run.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "core/utils/ChipUtils.h"
#include "core/utils/DateUtils.h"
#include "platform/settings/DeviceLocale.h"

using Utils::ChipUtils;
using Utils::DateUtils;

namespace {

class ChipUtilsTest : public ::testing::Test {
 protected:
  // The decimal separator comes first and the group separator second; swapping them gives the
  // Turkish style used further down.
  void SetUp() override { ChipUtils::SetNumberFormat(".", ","); }
  void TearDown() override { DeviceLocale::Reset(); }
};

TEST_F(ChipUtilsTest, FormatChipPicksTheRangeAndRoundsToTheShownDigits) {
  struct Case {
    std::int64_t chip;
    const char* text;
  };
  // The range is chosen from the raw amount before rounding, which is why 999999999 reads "1000M"
  // and not "1B". Two decimals are shown from 1M up to 100M and from 1B up to 10B, and one decimal
  // above those: 12345678 becomes 12.35M, but 123456789 becomes 123.5M. Trailing zeros are
  // dropped, so 1500000 gives "1.5M".
  const Case cases[] = {
      {0, "0"},
      {999, "999"},
      {1000, "1,000"},
      {999999, "999,999"},
      {1000000, "1M"},
      {1500000, "1.5M"},
      {1005000, "1.01M"},  // a half rounds up, though 1.005 as a double lies just below it
      {1004999, "1M"},
      {12345678, "12.35M"},
      {99994999, "99.99M"},
      {99995000, "100M"},  // still the two-digit range: 99.995 rounds to 100
      {100000000, "100M"},
      {250000000, "250M"},
      {123456789, "123.5M"},
      {999999999, "1000M"},
      {1000000000, "1B"},
      {1234567890, "1.23B"},
      {9999999999, "10B"},
      {10000000000, "10B"},
      {25000000000, "25B"},
      {25550000000, "25.6B"},
      {-5, "-5"},
      {-1234567, "-1,234,567"},  // negatives never take a short form
  };
  for (const Case& c : cases) EXPECT_EQ(ChipUtils::FormatChip(c.chip), c.text) << c.chip;
}

TEST_F(ChipUtilsTest, FormatChipHandlesTheWholeSixtyFourBitRange) {
  EXPECT_EQ(ChipUtils::FormatChip(std::numeric_limits<std::int64_t>::max()), "9223372036.9B");
  // The smallest value has no positive counterpart in 64 bits, so formatting it by plain negation
  // would overflow.
  EXPECT_EQ(ChipUtils::FormatChip(std::numeric_limits<std::int64_t>::min()), "-9,223,372,036,854,775,808");
  EXPECT_EQ(ChipUtils::FormatChip(2147483648), "2.15B");  // past 32 bits
}

TEST_F(ChipUtilsTest, FormatChipUsesTheForcedSeparators) {
  ChipUtils::SetNumberFormat(",", ".");  // Turkish
  EXPECT_EQ(ChipUtils::FormatChip(999999), "999.999");
  EXPECT_EQ(ChipUtils::FormatChip(1500000), "1,5M");
  EXPECT_EQ(ChipUtils::FormatChip(1234567890), "1,23B");
  ChipUtils::SetNumberFormat(",", "\xE2\x80\xAF");  // a multi-byte narrow no-break space
  EXPECT_EQ(ChipUtils::FormatChip(1234567), "1,23M");
  // The separator is a string of three bytes here, so grouping must insert it whole and cannot
  // treat it as a single character.
  EXPECT_EQ(ChipUtils::FormatGrouped(1234567),
            "1\xE2\x80\xAF"
            "234\xE2\x80\xAF"
            "567");
}

TEST(DeviceLocale, CLocaleFormatsNumbersAsTheInvariantCulture) {
  DeviceLocale::Reset();
  // The tests run with whatever locale the machine has; in C or POSIX (no grouping) the
  // separators are the invariant "." and ",", never an empty group separator.
  EXPECT_FALSE(DeviceLocale::DecimalSeparator().empty());
  EXPECT_FALSE(DeviceLocale::GroupSeparator().empty());
  EXPECT_NE(DeviceLocale::DecimalSeparator(), DeviceLocale::GroupSeparator());
}

TEST(DateUtils, GetFormattedTextShowsHoursOnlyWhenThereAreAny) {
  struct Case {
    std::int64_t seconds;
    const char* text;
  };
  // Hours appear from 3600 seconds on and are not wrapped into days: 360000 gives 100 hours. For
  // 40000, 11 hours take 39600 seconds and the remaining 400 are 6 minutes 40 seconds. Negative
  // spans are clamped to zero.
  const Case cases[] = {
      {0, "00:00"},        {9, "00:09"},        {10, "00:10"},         {59, "00:59"},      {60, "01:00"},
      {300, "05:00"},      {3599, "59:59"},     {3600, "01:00:00"},    {3725, "01:02:05"}, {35999, "09:59:59"},
      {36000, "10:00:00"}, {40000, "11:06:40"}, {360000, "100:00:00"}, {-5, "00:00"},
  };
  for (const Case& c : cases) EXPECT_EQ(DateUtils::GetFormattedText(c.seconds), c.text) << c.seconds;
}

TEST(DateUtils, GetCumulativeTimeNamesTheDistanceInTurkish) {
  const std::int64_t now = 1'700'000'000;
  struct Case {
    std::int64_t secondsAgo;
    const char* text;
  };
  // Each unit is cut down, not rounded: 90 seconds is still 1 minute. Months count as 30 days, so
  // 359 days give 11 months, and 360 days already read as a year. Yesterday means 24 to 48 hours
  // of elapsed time, whatever the calendar date.
  const Case cases[] = {
      {0, "0 saniye önce"},
      {1, "Bir saniye önce"},
      {2, "2 saniye önce"},
      {59, "59 saniye önce"},
      {60, "1 dakika önce"},
      {90, "1 dakika önce"},
      {120, "2 dakika önce"},
      {3599, "59 dakika önce"},
      {3600, "1 saat önce"},
      {23 * 3600 + 59 * 60, "23 saat önce"},
      {86400, "Dün"},
      {30 * 3600, "Dün"},
      {2 * 86400, "2 gün önce"},
      {29 * 86400, "29 gün önce"},
      {30 * 86400, "Bir ay önce"},
      {45 * 86400, "Bir ay önce"},
      {70 * 86400, "2 ay önce"},
      {359 * 86400, "11 ay önce"},
      {360 * 86400, "Bir yıl önce"},
      {800 * 86400, "2 yıl önce"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DateUtils::GetCumulativeTime(now - c.secondsAgo, now), c.text) << c.secondsAgo;
  }
}

TEST(DateUtils, GetCumulativeTimeOfAStampAheadOfTheClockReadsAsTheSameDistance) {
  const std::int64_t now = 1'700'000'000;
  // The sign of the difference is ignored, so a server clock slightly ahead of the device still
  // gives readable text.
  EXPECT_EQ(DateUtils::GetCumulativeTime(now + 1, now), "Bir saniye önce");
  EXPECT_EQ(DateUtils::GetCumulativeTime(now + 90, now), "1 dakika önce");
  EXPECT_EQ(DateUtils::GetCumulativeTime(now + 3 * 3600, now), "3 saat önce");
}

TEST(DateUtils, GetCumulativeTimeReadsTheSystemClock) {
  // The clock is read twice, but a second passing between the reads does no harm, since three days
  // and one second still reads as 3 days.
  EXPECT_EQ(DateUtils::GetCumulativeTime(DateUtils::UnixNow() - 3 * 86400), "3 gün önce");
}

}  // namespace
