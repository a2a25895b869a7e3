#pragma once
// Deep links without an operating system: the start link is given (e.g. from the command line)
// and later links are injected.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/services/IDeepLink.h"

class LocalDeepLink : public IDeepLink {
 public:
  LocalDeepLink() = default;
  explicit LocalDeepLink(std::string startUrl) : _absoluteUrl(std::move(startUrl)) {}

  std::string AbsoluteUrl() const override { return _absoluteUrl; }
  void SetActivatedHandler(std::function<void(const std::string& url)> handler) override;
  // As if the app were opened from this link while running.
  void Activate(const std::string& url);

 private:
  void DeliverPending();

  std::shared_ptr<int> _alive = std::make_shared<int>(0);
  std::string _absoluteUrl;
  std::function<void(const std::string&)> _handler;
  std::vector<std::string> _pending;
};
