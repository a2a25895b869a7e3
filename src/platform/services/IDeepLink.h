#pragma once
// Links that open the app: the one it was started from, and those that arrive while it runs.
#include <functional>
#include <string>

class IDeepLink {
 public:
  virtual ~IDeepLink() = default;
  // The link that started the app ("" when none).
  virtual std::string AbsoluteUrl() const = 0;
  // Runs on the main loop for every link that arrives while the app runs.
  virtual void SetActivatedHandler(std::function<void(const std::string& url)> handler) = 0;
};
