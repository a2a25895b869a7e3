/*
 * Holds one slot per service interface, filled on first use with the local implementation unless a
 * setter has put another one there. The accessors, the setters and Reset share one mutex, which
 * guards the slots but not the calls made on the services. Services that are replaced or reset are
 * destroyed after the mutex is released, because their destructors may come back here through an
 * accessor.
 */
#include "platform/services/PlatformServices.h"

#include "platform/services/InMemoryLocalNotifications.h"
#include "platform/services/LocalAds.h"
#include "platform/services/LocalBrowser.h"
#include "platform/services/LocalCloudStorage.h"
#include "platform/services/LocalCrashReporter.h"
#include "platform/services/LocalDeepLink.h"
#include "platform/services/LocalKeyboard.h"
#include "platform/services/LocalPush.h"
#include "platform/services/LocalShare.h"
#include "platform/services/LocalSocialNetwork.h"
#include "platform/services/LocalStore.h"

// The slot's type picks the service and Local is built only when the slot is empty, so a service
// set beforehand means the local one is never constructed. The reference stays valid until that
// slot is replaced or reset; callers that keep it longer are left with a dangling one.
template <class I, class Local>
I& PlatformServices::GetOrCreate(std::unique_ptr<I>& slot) {
  // Held while Local is constructed, so two threads cannot both create it. The mutex is not
  // recursive: a Local constructor must not call an accessor of this class.
  std::lock_guard lock(_mutex);
  if (!slot) slot = std::make_unique<Local>();
  return *slot;
}

// Both template arguments are spelled out because Local appears in no parameter and cannot be
// deduced. A new service needs a slot, an accessor, a setter and its two lines in Reset.
IAds& PlatformServices::Ads() { return GetOrCreate<IAds, LocalAds>(_ads); }
IStore& PlatformServices::Store() { return GetOrCreate<IStore, LocalStore>(_store); }
IPush& PlatformServices::Push() { return GetOrCreate<IPush, LocalPush>(_push); }
ILocalNotifications& PlatformServices::LocalNotifications() {
  return GetOrCreate<ILocalNotifications, InMemoryLocalNotifications>(_localNotifications);
}
ICrashReporter& PlatformServices::CrashReporter() {
  return GetOrCreate<ICrashReporter, LocalCrashReporter>(_crashReporter);
}
ICloudStorage& PlatformServices::CloudStorage() { return GetOrCreate<ICloudStorage, LocalCloudStorage>(_cloudStorage); }
ISocialNetwork& PlatformServices::SocialNetwork() {
  return GetOrCreate<ISocialNetwork, LocalSocialNetwork>(_socialNetwork);
}
IShare& PlatformServices::Share() { return GetOrCreate<IShare, LocalShare>(_share); }
IDeepLink& PlatformServices::DeepLink() { return GetOrCreate<IDeepLink, LocalDeepLink>(_deepLink); }
IBrowser& PlatformServices::Browser() { return GetOrCreate<IBrowser, LocalBrowser>(_browser); }
IKeyboard& PlatformServices::Keyboard() { return GetOrCreate<IKeyboard, LocalKeyboard>(_keyboard); }

// Swaps the new service in under the lock and lets the old one die after it.
template <class I>
void PlatformServices::Replace(std::unique_ptr<I>& slot, std::unique_ptr<I> service) {
  // Declared before the lock on purpose: locals are destroyed in reverse order, so the mutex is
  // released first and the old service is destroyed next. Swapping these two lines would run its
  // destructor under the mutex, and a destructor that reaches an accessor would lock it again.
  std::unique_ptr<I> old;
  std::lock_guard lock(_mutex);
  old = std::exchange(slot, std::move(service));
}

// Each setter takes ownership. Passing null empties the slot, so the next accessor call makes the
// local service again.
void PlatformServices::SetAds(std::unique_ptr<IAds> service) { Replace(_ads, std::move(service)); }
void PlatformServices::SetStore(std::unique_ptr<IStore> service) { Replace(_store, std::move(service)); }
void PlatformServices::SetPush(std::unique_ptr<IPush> service) { Replace(_push, std::move(service)); }
void PlatformServices::SetLocalNotifications(std::unique_ptr<ILocalNotifications> service) {
  Replace(_localNotifications, std::move(service));
}
void PlatformServices::SetCrashReporter(std::unique_ptr<ICrashReporter> service) {
  Replace(_crashReporter, std::move(service));
}
void PlatformServices::SetCloudStorage(std::unique_ptr<ICloudStorage> service) {
  Replace(_cloudStorage, std::move(service));
}
void PlatformServices::SetSocialNetwork(std::unique_ptr<ISocialNetwork> service) {
  Replace(_socialNetwork, std::move(service));
}
void PlatformServices::SetShare(std::unique_ptr<IShare> service) { Replace(_share, std::move(service)); }
void PlatformServices::SetDeepLink(std::unique_ptr<IDeepLink> service) { Replace(_deepLink, std::move(service)); }
void PlatformServices::SetBrowser(std::unique_ptr<IBrowser> service) { Replace(_browser, std::move(service)); }
void PlatformServices::SetKeyboard(std::unique_ptr<IKeyboard> service) { Replace(_keyboard, std::move(service)); }

void PlatformServices::Reset() {
  // Moved out first: a service's destructor may log, and the logger reaches the crash reporter.
  std::unique_ptr<IAds> ads;
  std::unique_ptr<IStore> store;
  std::unique_ptr<IPush> push;
  std::unique_ptr<ILocalNotifications> localNotifications;
  std::unique_ptr<ICrashReporter> crashReporter;
  std::unique_ptr<ICloudStorage> cloudStorage;
  std::unique_ptr<ISocialNetwork> socialNetwork;
  std::unique_ptr<IShare> share;
  std::unique_ptr<IDeepLink> deepLink;
  std::unique_ptr<IBrowser> browser;
  std::unique_ptr<IKeyboard> keyboard;
  {
    // The inner block ends the lock before the outer locals are destroyed, which happens from
    // keyboard back to ads. A destructor that asks for a service by then finds an empty slot and
    // gets a new local one, so a slot can be filled again when Reset returns.
    std::lock_guard lock(_mutex);
    ads = std::move(_ads);
    store = std::move(_store);
    push = std::move(_push);
    localNotifications = std::move(_localNotifications);
    crashReporter = std::move(_crashReporter);
    cloudStorage = std::move(_cloudStorage);
    socialNetwork = std::move(_socialNetwork);
    share = std::move(_share);
    deepLink = std::move(_deepLink);
    browser = std::move(_browser);
    keyboard = std::move(_keyboard);
  }
}
