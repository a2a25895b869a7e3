#pragma once
#include <cstdint>

namespace Ucss {

struct UCSSconfig {
  static constexpr std::int32_t requestDefaultTimeOut = 10;      // seconds
  static constexpr float requestDefaultTimeOutCheck = 0.5f;      // seconds between timeout checks
  static constexpr std::int32_t garbageCheckLimit = 300;         // seconds a finished transaction is kept
};

}  // namespace Ucss
