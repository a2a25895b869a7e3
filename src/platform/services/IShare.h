#pragma once
// The system share sheet.
#include <string>

class IShare {
 public:
  virtual ~IShare() = default;
  virtual void ShareText(const std::string& text) = 0;
};
