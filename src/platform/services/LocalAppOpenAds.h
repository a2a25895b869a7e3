#pragma once
// App-open ads without an ad network: initialisation and a load complete after a moment of the
// virtual clock; a shown ad stays on screen for a few seconds (or until closed) and reports its
// opening, impression and closing.
#include <memory>

#include "platform/loop/TaskHost.h"
#include "platform/services/IAppOpenAds.h"

class LocalAppOpenAds : public IAppOpenAds, public TaskHost {
 public:
  struct Timing {
    double initSeconds = 0.5;
    double loadSeconds = 1.0;
    double showSeconds = 3.0;
  };
  LocalAppOpenAds() = default;
  explicit LocalAppOpenAds(Timing timing) : _timing(timing) {}

  void Initialize(std::function<void()> completed) override;
  void Load(const Request& request, Loaded loaded) override;

  void SetFill(bool fill) { _fill = fill; }
  // The ad on screen, if any (for the window's view and tests), and its close button.
  bool IsShowing() const;
  void CloseShowing();
  int LoadCount() const { return _loads; }
  const Request& LastRequest() const { return _lastRequest; }

 private:
  class Ad;
  Task InitializeTask(std::function<void()> completed);
  Task LoadTask(Loaded loaded);

  Timing _timing;
  bool _fill = true;
  int _loads = 0;
  Request _lastRequest;
  std::weak_ptr<Ad> _showing;
};
