#pragma once
// Opens web addresses with the desktop's opener (xdg-open); headless, it only remembers them.
#include <string>
#include <vector>

#include "platform/services/IBrowser.h"

class LocalBrowser : public IBrowser {
 public:
  bool OpenURL(const std::string& url) override;
  const std::vector<std::string>& Opened() const { return _opened; }

 private:
  void ReapChildren();

  std::vector<std::string> _opened;
  std::vector<int> _children;
};
