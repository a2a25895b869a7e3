#pragma once
// Opens a web address outside the game.
#include <string>

class IBrowser {
 public:
  virtual ~IBrowser() = default;
  // Only http and https addresses are opened; false for anything else.
  virtual bool OpenURL(const std::string& url) = 0;
};
