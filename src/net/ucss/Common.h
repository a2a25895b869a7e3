#pragma once
// Clock and digest helpers of the transaction layer.
#include <cstdint>
#include <string>
#include <string_view>

namespace Ucss {

class Common {
 public:
  // Whole seconds from 2012-01-01 00:00 UTC to now. "Now" follows the main loop's clock (the
  // wall time at the first call plus the loop's time since), so timeouts run on the virtual clock.
  static std::int32_t GetSeconds();
  // MD5 of the text's UTF-8 bytes, 32 lowercase hexadecimal digits.
  static std::string Md5Sum(std::string_view text);
};

}  // namespace Ucss
