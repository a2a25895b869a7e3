/*
 * Simulates app-open ads: a load waits, then hands the caller a shared ad or an error. Each ad
 * runs its own display timer and raises its own events. The service keeps just a weak reference to
 * the last ad shown, so the caller has to hold the ad for as long as it should stay on screen.
 */
#include "platform/services/LocalAppOpenAds.h"

#include <utility>

class LocalAppOpenAds::Ad : public IAppOpenAd, public TaskHost, public std::enable_shared_from_this<Ad> {
 public:
  Ad(LocalAppOpenAds& owner, double showSeconds) : _owner(owner), _showSeconds(showSeconds) {}
  // An ad is good for one showing; after that, or once destroyed, a new one must be loaded.
  bool CanShowAd() const override { return !_shown && !_destroyed; }
  void Show() override {
    if (!CanShowAd()) {
      if (_events.failedToShow) _events.failedToShow("The ad was shown already");
      return;
    }
    _shown = true;
    // Needs the ad to be owned by a shared_ptr, as LoadTask creates it. The owner is held by
    // reference and must still exist here.
    _owner._showing = weak_from_this();
    if (_events.opened) _events.opened();
    if (_events.impression) _events.impression();
    _task = StartTask(ShowTask());
  }
  void Destroy() override {
    _destroyed = true;
    // Ends the showing silently: closed is not raised, unlike in Close.
    StopTask(_task);
  }
  void SetEvents(Events events) override { _events = std::move(events); }
  bool IsShowing() const { return IsTaskRunning(_task); }
  void Close() {
    if (!IsShowing()) return;
    StopTask(_task);
    if (_events.closed) _events.closed();
  }

 private:
  Task ShowTask() {
    co_await Task::Wait(_showSeconds);
    if (_events.closed) _events.closed();
  }

  LocalAppOpenAds& _owner;
  double _showSeconds;
  bool _shown = false, _destroyed = false;
  Events _events;
  TaskHandle _task;
};

void LocalAppOpenAds::Initialize(std::function<void()> completed) { StartTask(InitializeTask(std::move(completed))); }

Task LocalAppOpenAds::InitializeTask(std::function<void()> completed) {
  co_await Task::Wait(_timing.initSeconds);
  if (completed) completed();
}

void LocalAppOpenAds::Load(const Request& request, Loaded loaded) {
  ++_loads;
  _lastRequest = request;
  StartTask(LoadTask(std::move(loaded)));
}

Task LocalAppOpenAds::LoadTask(Loaded loaded) {
  co_await Task::Wait(_timing.loadSeconds);
  if (!loaded) co_return;
  // The fill setting is read after the wait, so a change made during the load still counts.
  if (!_fill) loaded(nullptr, std::string("No Fill"));
  else loaded(std::make_shared<Ad>(*this, _timing.showSeconds), std::nullopt);
}

bool LocalAppOpenAds::IsShowing() const {
  auto ad = _showing.lock();
  return ad && ad->IsShowing();
}

void LocalAppOpenAds::CloseShowing() {
  if (auto ad = _showing.lock()) ad->Close();
}
