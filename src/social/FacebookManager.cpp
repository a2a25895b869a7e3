/*
 * Connects the menu's two sign-in buttons to the platform's social network. Waking registers the
 * pause callback and starts or activates the library, and enabling subscribes to the bus. A login
 * result leaves through authCallback, while the buttons change only when events arrive.
 */
#include "social/FacebookManager.h"

#include "core/UserModelManager.h"
#include "core/events/FacebookEvent.h"
#include "core/events/LoadingEvent.h"
#include "core/events/UpdateUserModel.h"
#include "platform/bus/EventBus.h"
#include "core/persistentlog/PistiLogger.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/loop/Time.h"
#include "platform/scene/GameObject.h"
#include "platform/services/PlatformServices.h"

void FacebookManager::Awake() {
  ISocialNetwork& network = PlatformServices::SocialNetwork();
  network.SetGameShownCallback([](bool isGameShown) { OnGameShown(isGameShown); });
  if (network.IsInitialized()) {
    network.ActivateApp();
    return;
  }
  network.Init([](bool ok) {
    PlatformServices::SocialNetwork().ActivateApp();
    if (!ok) PistiLogger::Log("Failed to Initialize the Facebook SDK");
  });
}

void FacebookManager::OnGameShown(bool isGameShown) { Time::SetTimeScale(isGameShown ? 1.0f : 0.0f); }

void FacebookManager::OnEnable() {
  EventBus::Instance().Subscribe(this, &FacebookManager::OnFacebookEvent);
  EventBus::Instance().Subscribe(this, &FacebookManager::OnUpdateUserModel);
}

bool FacebookManager::IsSignedIn() const { return PlatformServices::SocialNetwork().IsLoggedIn(); }

void FacebookManager::StartFacebookLogin() {
  EventBus::Instance().Post(LoadingEvent(true, "YÜKLENİYOR"));
  // The answer may come after this object is destroyed. _alive dies with it, so lock() then yields
  // null and the callback returns without touching members through the dangling this.
  std::weak_ptr<int> alive = _alive;
  PlatformServices::SocialNetwork().LogInWithReadPermissions(
      {kPublicProfile, kEmail}, [this, alive](const SocialLoginResult& result) {
        if (alive.lock() && authCallback) authCallback(result);
      });
}

void FacebookManager::OnFacebookEvent(const FacebookEvent& e) {
  const bool show = !e.IsActive();
  std::weak_ptr<int> alive = _alive;
  // Button changes are queued for the main thread, so IsWhat() is read when the task runs, not
  // when the event arrived.
  MainThreadDispatcher::Enqueue([this, alive, show] {
    if (!alive.lock()) return;
    if (facebookButton) facebookButton->SetActive(show && !UserModelManager::IsWhat());
    if (signOutButton) signOutButton->SetActive(!show && !UserModelManager::IsWhat());
  });
}

// Only hides: when IsWhat() is false the buttons stay as the last FacebookEvent left them.
void FacebookManager::OnUpdateUserModel(const UpdateUserModel&) {
  if (!UserModelManager::IsWhat()) return;
  if (facebookButton) facebookButton->SetActive(false);
  if (signOutButton) signOutButton->SetActive(false);
}
