#pragma once
// Where the game reaches each platform service. Each starts as its local implementation; a real
// SDK's adapter (or a test double) is set before the managers start. Setting while another
// thread uses a service is not supported: set them at start-up.
#include <memory>
#include <mutex>

#include "platform/services/IAds.h"
#include "platform/services/IBrowser.h"
#include "platform/services/ICloudStorage.h"
#include "platform/services/ICrashReporter.h"
#include "platform/services/IDeepLink.h"
#include "platform/services/IKeyboard.h"
#include "platform/services/ILocalNotifications.h"
#include "platform/services/IPush.h"
#include "platform/services/IShare.h"
#include "platform/services/ISocialNetwork.h"
#include "platform/services/IStore.h"

class PlatformServices {
 public:
  static IAds& Ads();
  static IStore& Store();
  static IPush& Push();
  static ILocalNotifications& LocalNotifications();
  static ICrashReporter& CrashReporter();
  static ICloudStorage& CloudStorage();
  static ISocialNetwork& SocialNetwork();
  static IShare& Share();
  static IDeepLink& DeepLink();
  static IBrowser& Browser();
  static IKeyboard& Keyboard();

  static void SetAds(std::unique_ptr<IAds> service);
  static void SetStore(std::unique_ptr<IStore> service);
  static void SetPush(std::unique_ptr<IPush> service);
  static void SetLocalNotifications(std::unique_ptr<ILocalNotifications> service);
  static void SetCrashReporter(std::unique_ptr<ICrashReporter> service);
  static void SetCloudStorage(std::unique_ptr<ICloudStorage> service);
  static void SetSocialNetwork(std::unique_ptr<ISocialNetwork> service);
  static void SetShare(std::unique_ptr<IShare> service);
  static void SetDeepLink(std::unique_ptr<IDeepLink> service);
  static void SetBrowser(std::unique_ptr<IBrowser> service);
  static void SetKeyboard(std::unique_ptr<IKeyboard> service);

  // Destroys every service (their worker threads are joined); the next use makes local ones.
  static void Reset();

 private:
  template <class I, class Local>
  static I& GetOrCreate(std::unique_ptr<I>& slot);
  template <class I>
  static void Replace(std::unique_ptr<I>& slot, std::unique_ptr<I> service);

  static inline std::mutex _mutex;
  static inline std::unique_ptr<IAds> _ads;
  static inline std::unique_ptr<IStore> _store;
  static inline std::unique_ptr<IPush> _push;
  static inline std::unique_ptr<ILocalNotifications> _localNotifications;
  static inline std::unique_ptr<ICrashReporter> _crashReporter;
  static inline std::unique_ptr<ICloudStorage> _cloudStorage;
  static inline std::unique_ptr<ISocialNetwork> _socialNetwork;
  static inline std::unique_ptr<IShare> _share;
  static inline std::unique_ptr<IDeepLink> _deepLink;
  static inline std::unique_ptr<IBrowser> _browser;
  static inline std::unique_ptr<IKeyboard> _keyboard;
};
