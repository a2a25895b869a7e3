#pragma once
// One player who looked at a profile.
#include <cstdint>
#include <string>

namespace Models {

struct ViewerModel {
  std::string Username;
  std::string UserId;
  std::int64_t Time = 0;  // Unix seconds
  std::string PpUrl;
};

}  // namespace Models
