/*
 * Sells chip packages and the ad removal through the phone's store and has the game server verify
 * each recognised purchase. A login starts the store, whose answer fills the price labels; a
 * button or special offer then starts a purchase, which returns through ProcessPurchase, goes to
 * the server and ends in Verified, where the store is told it is settled. The ids in _verifying
 * link these last steps and stop a redelivered purchase from being sent twice. A later login
 * empties that list and asks the store for unsettled purchases again.
 */
#include "economy/PurchaseManager.h"

#include <algorithm>

#include "StorePayloads.h"
#include "WireRead.h"
#include "core/events/InAppInitializedEvent.h"
#include "core/events/LoadingEvent.h"
#include "core/events/LoginResponse.h"
#include "core/events/ServerInfoEvent.h"
#include "core/events/UpdateUserModel.h"
#include "core/persistentlog/PistiLogger.h"
#include "core/UserModelManager.h"
#include "economy/IPurchaseNetwork.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Text.h"
#include "platform/services/PlatformServices.h"

namespace {

constexpr const char* kLoading = "YÜKLENİYOR";

std::vector<IapItem> BuildPackages() {
  struct Base {
    const char* id;
    std::int32_t chip;
    bool hasSeventyFive;
  };
  const Base bases[] = {{"coin50k", 50000, true},        {"coin225k", 225000, true},     {"coin675k", 675000, true},
                        {"coin1500k", 1500000, false},   {"coin5000k", 5000000, false},  {"coin25000k", 25000000, false},
                        {"coin100000k", 100000000, false}};
  const std::int32_t ratios[] = {75, 30, 50, 70};
  std::vector<IapItem> items;
  for (const Base& base : bases) {
    // The ordinary product is its own price reference with ratio 0; the variants below refer back
    // to it for the undiscounted price.
    items.push_back(IapItem::Discount(base.id, 0, base.id, base.chip));
    // The variant number is both the id's suffix and the index into ratios: coin50k0 is 75,
    // coin50k1 is 30, coin50k2 is 50 and coin50k3 is 70. Bases without the 75 variant start at 1,
    // so coin1500k0 does not exist.
    for (int variant = base.hasSeventyFive ? 0 : 1; variant < 4; ++variant)
      items.push_back(IapItem::Discount(std::string(base.id) + std::to_string(variant), ratios[variant], base.id, base.chip));
  }
  const struct {
    const char* id;
    std::int32_t referenceChip;
  } bonuses[] = {{"coin100kso", 50000},     {"coin450kso", 225000},    {"coin1350k", 675000},   {"coin3000kso", 1500000},
                 {"coin10000k", 5000000},   {"coin50000k", 25000000},  {"coin200000k", 100000000}};
  // A bonus product gives twice the chips of its reference: coin100kso refers to 50000 and yields
  // 100000.
  for (const auto& bonus : bonuses) items.push_back(IapItem::ChipBonus(bonus.id, bonus.id, bonus.referenceChip, bonus.referenceChip * 2));
  return items;
}

// The chip product of each store button: the ordinary one, and the chip-bonus one of a campaign.
struct ButtonProducts {
  const char* ordinary;
  const char* campaign;
};
// The position ties three things together: entry i belongs to the label price i and to the i-th
// Buy method, so reordering the rows would show one price and sell another product.
constexpr ButtonProducts kButtons[] = {{"coin50k", "coin100kso"},     {"coin225k", "coin450kso"},
                                       {"coin675k", "coin1350k"},     {"coin1500k", "coin3000kso"},
                                       {"coin5000k", "coin10000k"},   {"coin25000k", "coin50000k"},
                                       {"coin100000k", "coin200000k"}};

// Masks each occurrence of secret except its last four characters: "abcdefghij" becomes "***ghij".
std::string Replace(std::string text, const std::string& secret) {
  // Covers the empty string a failed token lookup returns, and keeps size() - 4 below from
  // wrapping around.
  if (secret.size() < 8) return text;
  const std::string shown = "***" + secret.substr(secret.size() - 4);
  // The search resumes behind the inserted mask, so the mask itself is never searched again.
  for (auto at = text.find(secret); at != std::string::npos; at = text.find(secret, at + shown.size()))
    text.replace(at, secret.size(), shown);
  return text;
}

}  // namespace

// --- the catalogue -----------------------------------------------------------------------------

const std::vector<IapItem>& PurchaseManager::InAppPackages() {
  // Built on the first call and unchanged afterwards, so the pointers FindItem hands out stay
  // valid.
  static const std::vector<IapItem> packages = BuildPackages();
  return packages;
}

// Products whose verified purchase also removes the ads, as Verified checks. Ids are compared
// whole, so coin225k counts but its discounted variant coin225k1 does not.
const std::vector<std::string>& PurchaseManager::NewNoAdPackages() {
  static const std::vector<std::string> ids = {"coin225k",  "coin450kso", "coin675k",    "coin1350k",  "coin1500k",
                                               "coin3000kso", "coin5000k", "coin10000k", "coin100000k", "coin200000k"};
  return ids;
}

// The index is the stage, so the order matters: 0 to 15 hold discounted variants and the last
// pack, at kGenericPackStage, holds chip-bonus products. Each id must exist in InAppPackages, or
// GetSpecialOfferPrice drops its row.
const std::vector<std::vector<std::string>>& PurchaseManager::SpecialPackList() {
  static const std::vector<std::vector<std::string>> packs = {
      {"coin50k0", "coin225k0", "coin675k0"},        {"coin50k1", "coin225k1", "coin675k1"},
      {"coin50k2", "coin225k2", "coin675k2"},        {"coin50k3", "coin225k3", "coin675k3"},
      {"coin225k1", "coin675k1", "coin1500k1"},      {"coin225k2", "coin675k2", "coin1500k2"},
      {"coin225k3", "coin675k3", "coin1500k3"},      {"coin675k1", "coin1500k1", "coin5000k1"},
      {"coin675k2", "coin1500k2", "coin5000k2"},     {"coin675k3", "coin1500k3", "coin5000k3"},
      {"coin1500k1", "coin5000k1", "coin25000k1"},   {"coin1500k2", "coin5000k2", "coin25000k2"},
      {"coin1500k3", "coin5000k3", "coin25000k3"},   {"coin5000k1", "coin25000k1", "coin100000k1"},
      {"coin5000k2", "coin25000k2", "coin100000k2"}, {"coin5000k3", "coin25000k3", "coin100000k3"},
      {"coin100kso", "coin450kso", "coin3000kso"},
  };
  return packs;
}

// Returns null for an id outside the catalogue, which includes _removeAd.
const IapItem* PurchaseManager::FindItem(const std::string& productId) {
  for (const IapItem& item : InAppPackages())
    if (item.SkuName() == productId) return &item;
  return nullptr;
}

// --- start ---------------------------------------------------------------------------------------

IStore& PurchaseManager::Store() const { return store ? *store : PlatformServices::Store(); }

void PurchaseManager::OnEnable() {
  auto& bus = EventBus::Instance();
  bus.Subscribe(this, &PurchaseManager::PrepareCampaignAreas);
  bus.Subscribe(this, &PurchaseManager::InitializePurchaseManager);
}

void PurchaseManager::OnDisable() { EventBus::Instance().UnsubscribeAll(this); }

// The store outlives the scene: it must not call back into a manager that has gone.
void PurchaseManager::OnDestroy() { Store().ForgetListener(this); }

bool PurchaseManager::IsInitialized() const { return Store().IsInitialized(); }

void PurchaseManager::InitializePurchaseManager(const LoginResponse&) {
  // The store gets the new session's token before it is initialized or asked to redeliver
  // anything.
  if (nm) Store().SetAuthToken(nm->SessionToken());
  // A new session: answers the old socket still owed are lost with it.
  _verifying.clear();
  if (IsInitialized()) {
    // After a reconnection: what was bought and never answered is verified again.
    StartTask(RedeliverAfterLogin());
    return;
  }
  // A second login while the first initialization is still running must not start another one.
  if (_isStarted) return;
  _isStarted = true;
  InitializePurchasing();
}

Task PurchaseManager::RedeliverAfterLogin() {
  // The login's own report of an interrupted purchase comes first.
  co_await Task::Wait(1.0);
  // The purchases come back through ProcessPurchase. They pass its duplicate check because the
  // login emptied _verifying.
  Store().RedeliverPendingPurchases();
}

void PurchaseManager::InitializePurchasing() {
  if (IsInitialized()) return;
  std::vector<std::string> ids;
  for (const IapItem& item : InAppPackages()) ids.push_back(item.SkuName());
  // Ad removal yields no chips and is not in the catalogue, so it has to be registered separately
  // for BuyProductID to find it.
  ids.push_back(_removeAd);
  Store().Initialize(ids, this);
}

void PurchaseManager::OnInitialized() {
  PistiLogger::Log("OnInitialized: PASS");
  // The currency of coin50k is appended to all seven labels, whereas PriceText uses each product's
  // own. If coin50k is missing, the labels show the bare price.
  const StoreProduct* reference = Store().FindProduct("coin50k");
  const std::string currency = reference ? reference->currencyCode : std::string();
  Text* prices[] = {price0, price1, price2, price3, price4, price5, price6};
  for (std::size_t i = 0; i < std::size(kButtons); ++i) {
    const StoreProduct* product = Store().FindProduct(kButtons[i].ordinary);
    // A label that is not set, or a product the store does not know, is skipped and the other
    // labels are still filled.
    if (prices[i] && product) prices[i]->text = product->priceText + currency;
  }
  EventBus::Instance().Post(InAppInitializedEvent());
}

void PurchaseManager::OnInitializeFailed(const std::string& reason) {
  PistiLogger::Log("OnInitializeFailed InitializationFailureReason:" + reason);
}

void PurchaseManager::PrepareCampaignAreas(const UpdateUserModel&) {
  // The Buy methods read this stored flag, not the user model, so the product sold matches the
  // area last shown.
  _isCampaignOpen = UserModelManager::IsCampaignOpen();
  // Areas are paired by index, one of each pair visible at a time. Surplus entries of the longer
  // list are left as they are.
  for (std::size_t i = 0; i < campaignAreas.size() && i < defaultAreas.size(); ++i) {
    if (campaignAreas[i]) campaignAreas[i]->SetActive(_isCampaignOpen);
    if (defaultAreas[i]) defaultAreas[i]->SetActive(!_isCampaignOpen);
  }
}

// --- buying --------------------------------------------------------------------------------------

void PurchaseManager::BuyProductID(const std::string& productId) {
  if (!IsInitialized()) {
    PistiLogger::Log("BuyProductID FAIL. Not initialized.");
    return;
  }
  const StoreProduct* product = Store().FindProduct(productId);
  if (!product || !product->availableToPurchase) {
    PistiLogger::Log("BuyProductID: FAIL. Not purchasing product, either is not found or is not available for purchase");
    return;
  }
  // Shown only after the checks above, whose early returns would leave it up, and before the store
  // is called, so that a failure reported at once can still hide it.
  EventBus::Instance().Post(LoadingEvent(true, kLoading));
  PistiLogger::Log("Purchasing product asychronously: '" + productId + "'");
  Store().InitiatePurchase(productId);
}

// During a campaign this button buys coin100kso, otherwise coin50k; the six below choose in the
// same way from their own row.
void PurchaseManager::Buy50K() { BuyProductID(_isCampaignOpen ? kButtons[0].campaign : kButtons[0].ordinary); }
void PurchaseManager::Buy225K() { BuyProductID(_isCampaignOpen ? kButtons[1].campaign : kButtons[1].ordinary); }
void PurchaseManager::Buy675K() { BuyProductID(_isCampaignOpen ? kButtons[2].campaign : kButtons[2].ordinary); }
void PurchaseManager::Buy1500K() { BuyProductID(_isCampaignOpen ? kButtons[3].campaign : kButtons[3].ordinary); }
void PurchaseManager::Buy5000K() { BuyProductID(_isCampaignOpen ? kButtons[4].campaign : kButtons[4].ordinary); }
void PurchaseManager::Buy25000K() { BuyProductID(_isCampaignOpen ? kButtons[5].campaign : kButtons[5].ordinary); }
void PurchaseManager::Buy100000K() { BuyProductID(_isCampaignOpen ? kButtons[6].campaign : kButtons[6].ordinary); }

// Sends a completed purchase to the server by one of two calls, ad removal or chips; both answers
// end in Verified. Until then the purchase stays unconfirmed at the store.
void PurchaseManager::ProcessPurchase(const StorePurchase& purchase) {
  PistiLogger::Log("Receipt : " + RedactedReceipt(purchase.receipt));
  // Delivered again while its verification is still on its way: the first answer confirms it.
  if (std::find(_verifying.begin(), _verifying.end(), purchase.transactionId) != _verifying.end()) return;
  if (!nm) return;  // left pending: nobody can verify it in this build
  const std::string token = GetPurchaseToken(purchase.receipt);
  // Tested before the catalogue lookup, which would reject this id as unrecognized.
  if (purchase.productId == _removeAd) {
    PistiLogger::Log("Purchased Remove Ad.");
    // Recorded before the network call, so that an answer arriving during the call finds the id to
    // erase.
    _verifying.push_back(purchase.transactionId);
    // The purchase is captured by value because the answer can arrive after the caller's reference
    // has ended.
    nm->BeforeRemoveAd(_removeAd, token, [this, purchase](bool success) { Verified(purchase, success); });
    return;
  }
  const IapItem* item = FindItem(purchase.productId);
  if (!item) {
    // Not a product of this catalogue: nothing can be credited for it.
    PistiLogger::Log("ProcessPurchase: FAIL. Unrecognized product: '" + purchase.productId + "'");
    // Without this confirmation the store would deliver the unknown product again and again.
    Store().ConfirmPendingPurchase(purchase.transactionId);
    return;
  }
  PistiLogger::Log("Purchased " + std::to_string(item->Chip()) + " Chips.");
  _verifying.push_back(purchase.transactionId);
  // The server receives the catalogue's chip amount along with the token, for example 100000 for
  // coin100kso.
  nm->BeforeBuyChips(purchase.productId, item->Chip(), token, [this, purchase](bool success) { Verified(purchase, success); });
}

void PurchaseManager::Verified(const StorePurchase& purchase, bool success) {
  // Has no effect if a new login has already emptied the list.
  std::erase(_verifying, purchase.transactionId);
  // Confirmed whatever the answer, so that the store stops delivering it again.
  Store().ConfirmPendingPurchase(purchase.transactionId);
  // The product may be unknown to the store; tracking then gets an empty price and currency.
  const StoreProduct* product = Store().FindProduct(purchase.productId);
  IAds& tracking = ads ? *ads : PlatformServices::Ads();
  tracking.TrackPurchase(purchase.receipt, product ? product->priceText : std::string(),
                         product ? product->currencyCode : std::string());
  const auto& noAd = NewNoAdPackages();
  // Chip packages in this list bring ad removal as an extra, but only once the server has accepted
  // the purchase.
  if (success && nm && std::find(noAd.begin(), noAd.end(), purchase.productId) != noAd.end()) nm->RemoveAd();
}

// The overlay raised by BuyProductID is hidden first, for a cancellation too; a player who
// cancelled then gets no log entry and no error.
void PurchaseManager::OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason) {
  EventBus::Instance().Post(LoadingEvent(false, kLoading));
  if (reason == PurchaseFailureReason::UserCancelled) return;
  PistiLogger::Log("OnPurchaseFailed: FAIL. Product: '" + productId +
                   "', PurchaseFailureReason: " + PurchaseFailureReasonName(reason));
  if (nm) nm->ErrorWhenBuyChips(productId);
}

// --- special offers ------------------------------------------------------------------------------

std::string PurchaseManager::PriceText(const std::string& productId) const {
  const StoreProduct* product = Store().FindProduct(productId);
  return product ? product->priceText + product->currencyCode : std::string();
}

// Builds the offer rows for the current stage. Although const, it updates the mutable
// _specialPackStage, even when the store is not ready and the result is empty.
std::vector<Models::CampaignItem> PurchaseManager::GetSpecialOfferPrice() const {
  // A negative stage in the user model leaves the one set earlier in place.
  if (UserModelManager::CampaignStage() >= 0) _specialPackStage = UserModelManager::CampaignStage();
  // Comes second so that an open campaign overrides the player's own stage.
  if (UserModelManager::IsCampaignOpen()) _specialPackStage = kGenericPackStage;
  std::vector<Models::CampaignItem> rows;
  if (!IsInitialized()) return rows;
  const auto& packs = SpecialPackList();
  // A stage beyond the list (a server's newer stage) offers the generic pack.
  const int stage = _specialPackStage >= 0 && _specialPackStage < static_cast<int>(packs.size()) ? _specialPackStage
                                                                                                 : kGenericPackStage;
  for (const std::string& id : packs[stage]) {
    const IapItem* item = FindItem(id);
    if (!item) continue;
    // Generic rows compare chips at one price, such as 50000 against 100000 for coin100kso.
    // Discount rows compare prices for the same chips: coin50k0 shows the price of coin50k beside
    // its own, with ratio 75.
    if (_isCampaignOpen || stage == kGenericPackStage)
      rows.emplace_back(id, item->ReferenceChip(), item->Chip(), PriceText(id), true);
    else
      rows.emplace_back(id, PriceText(item->ReferencePriceSku()), PriceText(id), item->Chip(), item->DiscountRatio());
  }
  return rows;
}

// --- restore -------------------------------------------------------------------------------------

void PurchaseManager::RestorePurchases() {
  const bool apple = platformName == "IPhonePlayer" || platformName == "OSXPlayer";
  if (!IsInitialized()) {
    PistiLogger::Log("RestorePurchases FAIL. Not initialized.");
    return;
  }
  if (!apple && !restoreSupported) {
    PistiLogger::Log("RestorePurchases FAIL. Not supported on this platform. Current = " + platformName);
    return;
  }
  PistiLogger::Log("RestorePurchases started ...");
  // Purchases handed back take the usual path through ProcessPurchase, which skips those still
  // waiting for the server.
  Store().RedeliverPendingPurchases();
  PistiLogger::Log("RestorePurchases continuing: True. If no further messages, no purchases available to restore.");
  EventBus::Instance().Post(ServerInfoEvent("Satın almış olduğun çipler hesabına tanımlandı."));
}

// --- receipts ------------------------------------------------------------------------------------

std::string PurchaseManager::GetPurchaseToken(const std::string& receipt) {
  // The store's receipt is itself JSON text inside the device receipt, so it is parsed a second
  // time before the token can be read.
  auto inner = Wire::Tolerant::ParseObject(Wire::DeviceReceipt::Read(receipt).receipt);
  if (!inner) return {};
  return Wire::StoreReceipt::Read(*inner).purchaseToken;
}

std::string PurchaseManager::RedactedReceipt(const std::string& receipt) {
  // The values to mask are read from the untouched receipt, because masking changes the text they
  // would be read from. The transaction id is masked as well as the token and signature.
  const Wire::DeviceReceipt read = Wire::DeviceReceipt::Read(receipt);
  std::string text = Replace(receipt, GetPurchaseToken(receipt));
  text = Replace(text, read.transactionId);
  return Replace(text, read.signature);
}
