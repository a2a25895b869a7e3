#pragma once
// The app-open ad service: initialised once, it loads a full-screen ad for an ad unit; a loaded
// ad tells whether it can be shown, shows, and reports what happened to it.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IAppOpenAd {
 public:
  struct Events {
    std::function<void()> opened, closed, impression, click;
    std::function<void(const std::string& message)> failedToShow;
    std::function<void(const std::string& currency, long long value)> paid;
  };
  virtual ~IAppOpenAd() = default;
  virtual bool CanShowAd() const = 0;
  virtual void Show() = 0;
  virtual void Destroy() = 0;
  // Replaces the handlers; an ad keeps them until it is destroyed.
  virtual void SetEvents(Events events) = 0;
};

class IAppOpenAds {
 public:
  struct Request {
    std::string adUnitId;
    bool portrait = true;
    std::vector<std::string> keywords;
  };
  // The ad when one loaded, else none with the error's message (or none and no message: no fill).
  using Loaded = std::function<void(std::shared_ptr<IAppOpenAd> ad, std::optional<std::string> error)>;

  virtual ~IAppOpenAds() = default;
  virtual void Initialize(std::function<void()> completed) = 0;
  virtual void Load(const Request& request, Loaded loaded) = 0;
};
