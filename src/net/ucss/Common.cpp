/*
 * Derives calendar seconds from the main loop's clock and wraps the MD5 helper. The wall clock is
 * read only once, so later changes to the system time do not move running timeouts.
 */
#include "net/ucss/Common.h"

#include <chrono>
#include <cmath>

#include "platform/http/Md5.h"
#include "platform/loop/Time.h"

namespace Ucss {

namespace {
constexpr double kSeconds2012 = 1325376000.0;  // 2012-01-01 00:00:00 UTC as Unix time
}

std::int32_t Common::GetSeconds() {
  // With wall time kSeconds2012 + 110 and loop time 10 at the first call, this holds kSeconds2012
  // + 100; at loop time 25.7 the result is 125.
  static const double wallAtLoopStart = [] {
    double wall = std::chrono::duration<double>(std::chrono::system_clock::now().time_since_epoch()).count();
    return wall - Time::realtimeSinceStartup();
  }();
  return static_cast<std::int32_t>(std::floor(wallAtLoopStart + Time::realtimeSinceStartup() - kSeconds2012));
}

std::string Common::Md5Sum(std::string_view text) { return Md5Hex(text); }

}  // namespace Ucss
