#pragma once
// The share sheet's stand-in: remembers what was shared.
#include <string>
#include <vector>

#include "platform/services/IShare.h"

class LocalShare : public IShare {
 public:
  void ShareText(const std::string& text) override { _shared.push_back(text); }
  const std::vector<std::string>& Shared() const { return _shared; }

 private:
  std::vector<std::string> _shared;
};
