#pragma once
// The chip store: the fixed product catalogue, registered with the phone's store once the player
// has logged in; the store's localised prices on the store screen; purchases started from the
// store screen and the special offers; every completed purchase handed to the game server for
// verification and confirmed to the store only when the server has answered (a purchase whose
// answer never came is delivered again by the store and verified again: the server credits a
// purchase token once). The client never credits chips itself.
#include <cstdint>
#include <string>
#include <vector>

#include "economy/IPurchaseManager.h"
#include "economy/IapItem.h"
#include "platform/loop/Task.h"
#include "platform/scene/Behaviour.h"
#include "platform/services/IStore.h"

class GameObject;
class Text;
class IAds;
class IPurchaseNetwork;
class LoginResponse;
class UpdateUserModel;

class PurchaseManager : public Behaviour, public IPurchaseManager, public IStoreListener {
 public:
  using IapItem = ::IapItem;

  // --- the catalogue ---------------------------------------------------------------------------
  static const std::vector<IapItem>& InAppPackages();
  static const std::vector<std::string>& NewNoAdPackages();
  // 17 packs of three product ids, by special-pack stage; 16 is the generic pack.
  static const std::vector<std::vector<std::string>>& SpecialPackList();
  static const IapItem* FindItem(const std::string& productId);
  static inline const std::string _removeAd = "remove_ad";
  static constexpr int kGenericPackStage = 16;

  // --- links and screen elements, set by the scene assembly -----------------------------------
  IPurchaseNetwork* nm = nullptr;
  IStore* store = nullptr;  // null: PlatformServices::Store()
  IAds* ads = nullptr;      // null: PlatformServices::Ads() (purchase tracking)
  Text* price0 = nullptr;
  Text* price1 = nullptr;
  Text* price2 = nullptr;
  Text* price3 = nullptr;
  Text* price4 = nullptr;
  Text* price5 = nullptr;
  Text* price6 = nullptr;
  std::vector<GameObject*> campaignAreas;
  std::vector<GameObject*> defaultAreas;
  // The platform's name, for the restore rule ("IPhonePlayer", "OSXPlayer" restore).
  std::string platformName = "LinuxPlayer";
  // The store can hand back unconfirmed purchases here too (the store stand-in can).
  bool restoreSupported = false;

  // --- IPurchaseManager ------------------------------------------------------------------------
  bool IsInitialized() const override;
  std::vector<Models::CampaignItem> GetSpecialOfferPrice() const override;
  void BuySpecialOffer(const std::string& productId) override { BuyProductID(productId); }

  void BuyProductID(const std::string& productId);
  // The seven store buttons: the ordinary product, or its chip-bonus product while a campaign runs.
  void Buy50K();
  void Buy225K();
  void Buy675K();
  void Buy1500K();
  void Buy5000K();
  void Buy25000K();
  void Buy100000K();
  void BuyRemoveAd() { BuyProductID(_removeAd); }
  void RestorePurchases();

  int SpecialPackStage() const { return _specialPackStage; }
  void SetSpecialPackStage(int stage) { _specialPackStage = stage; }
  bool IsCampaignOpen() const { return _isCampaignOpen; }

  // The purchase token inside a store receipt ("Payload" → "json" → "purchaseToken"); empty
  // when the receipt does not hold one.
  static std::string GetPurchaseToken(const std::string& receipt);
  // A receipt fit for the log and the problem reports: its token and signature cut to their
  // last four characters.
  static std::string RedactedReceipt(const std::string& receipt);
  // A price as the store screen shows it: the decimal price followed directly by the currency.
  std::string PriceText(const std::string& productId) const;

  // --- IStoreListener ------------------------------------------------------------------------
  void OnInitialized() override;
  void OnInitializeFailed(const std::string& reason) override;
  void ProcessPurchase(const StorePurchase& purchase) override;
  void OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason) override;

  void InitializePurchaseManager(const LoginResponse& e);
  void PrepareCampaignAreas(const UpdateUserModel& e);

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  IStore& Store() const;
  void InitializePurchasing();
  void Verified(const StorePurchase& purchase, bool success);
  Task RedeliverAfterLogin();

  bool _isStarted = false;
  bool _isCampaignOpen = false;
  mutable int _specialPackStage = kGenericPackStage;
  // Purchases handed to the server and not yet answered: not handed over twice at once.
  std::vector<std::string> _verifying;
};
