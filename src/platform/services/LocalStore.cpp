/*
 * Runs a purchase through HTTP calls to the store address: the product list must load first, then
 * each purchase goes from checks to an optional dialog, a POST and delivery to the listener. A
 * bought item enters the pending map and the preferences before it is delivered, and it leaves
 * both only when it is confirmed. What is still pending is read back and delivered again after the
 * next successful initialization. One flag allows a single purchase at a time, from the dialog
 * until the answer.
 */
#include "platform/services/LocalStore.h"

#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "StorePayloads.h"
#include "WireRead.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/settings/BuildSettings.h"

using nlohmann::json;

namespace {

// Two decimals always, so 9.5 gives "9.50". The buffer bounds the text: snprintf cuts a longer one
// instead of overrunning.
std::string PriceText(double price) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", price);
  return text;
}

// The store's own record of an unconfirmed purchase on the device (not a wire message).
constexpr const char* kPendingProduct = "product";
// These keys are the saved format: renaming one makes purchases saved by an earlier run
// unreadable.
constexpr const char* kPendingTransaction = "transaction";
constexpr const char* kPendingReceipt = "receipt";

}  // namespace

// Built anew for each request, so a token set between two calls is used from the next call on.
std::vector<std::string> LocalStore::Headers() const {
  std::vector<std::string> headers = {"Content-Type: application/json"};
  if (!_authToken.empty()) headers.push_back("Authorization: Bearer " + _authToken);
  return headers;
}

void LocalStore::Initialize(const std::vector<std::string>& productIds, IStoreListener* listener) {
  _listener = listener;
  // A repeated call only swaps the listener. If the list is still loading, the new listener gets
  // the outcome; the repeated call's product ids are not used.
  if (_initialized || _initializing) return;
  _initializing = true;
  HttpCall call;
  call.url = BuildSettings::StoreBase() + std::string(Wire::kStoreProductsPath);
  call.headers = Headers();
  _http.Start(call, [this, productIds](const HttpResult& result) { OnProducts(productIds, result); });
}

// A failed request, an unreadable body and an empty list all end as an empty product list, and so
// as the same failure.
void LocalStore::OnProducts(const std::vector<std::string>& productIds, const HttpResult& result) {
  // Cleared before the outcome is known, so Initialize can be called again after a failure.
  _initializing = false;
  auto answer = result.ok() ? Wire::Tolerant::ParseObject(result.body) : std::nullopt;
  const Wire::StoreProductList list = answer ? Wire::StoreProductList::Read(*answer) : Wire::StoreProductList{};
  if (list.products.empty()) {
    if (_listener) _listener->OnInitializeFailed("NoProductsAvailable");
    return;
  }
  // Keyed by id: when the server lists an id twice, the later entry wins.
  std::map<std::string, StoreProduct> offered;
  for (const Wire::StoreProductEntry& item : list.products) {
    if (item.id.empty()) continue;
    StoreProduct product;
    product.id = item.id;
    product.price = item.price;
    product.priceText = PriceText(product.price);
    product.currencyCode = item.currency.empty() ? "TRY" : item.currency;
    product.availableToPurchase = true;
    offered[product.id] = product;
  }
  // Only the products the game registered are known, as with the real store.
  for (const std::string& id : productIds) {
    // A registered id that the server did not offer is left out, so FindProduct returns null for
    // it and buying it fails as unavailable.
    auto it = offered.find(id);
    if (it != offered.end()) _products[id] = it->second;
  }
  // The order matters: redelivery does nothing until this flag is set, and the saved purchases
  // must be loaded before the listener hears that the store is ready.
  _initialized = true;
  LoadPending();
  if (_listener) _listener->OnInitialized();
  // What was paid for and never confirmed comes back, as a phone's store delivers it at start.
  RedeliverPendingPurchases();
}

// The pointer refers to the store's own entry, so it must not outlive the store. Null means an
// unknown product or a list that is not loaded yet.
const StoreProduct* LocalStore::FindProduct(const std::string& productId) const {
  auto it = _products.find(productId);
  return it == _products.end() ? nullptr : &it->second;
}

// Checks run in a fixed order: product, purchase in progress, then the failure set by
// FailNextPurchase. An unknown product therefore leaves that failure armed for the next valid
// attempt.
void LocalStore::InitiatePurchase(const std::string& productId) {
  auto fail = [this, productId](PurchaseFailureReason reason) {
    // The store answers later, never inside the call that started the purchase.
    std::weak_ptr<int> alive = _alive;
    // The listener is read when the queued work runs, so one forgotten in the meantime is not
    // called.
    MainThreadDispatcher::Enqueue([this, alive, productId, reason] {
      if (!alive.expired() && _listener) _listener->OnPurchaseFailed(productId, reason);
    });
  };
  const StoreProduct* product = FindProduct(productId);
  if (!_initialized || !product || !product->availableToPurchase)
    return fail(PurchaseFailureReason::ProductUnavailable);
  if (_purchasing) return fail(PurchaseFailureReason::ExistingPurchasePending);
  if (_nextFailure) {
    PurchaseFailureReason reason = *_nextFailure;
    // Used once: the purchase after this one goes ahead normally.
    _nextFailure.reset();
    return fail(reason);
  }
  // Set before the dialog opens, so a second request is refused while the player is still
  // deciding. Cancelling or OnPurchase clears it.
  _purchasing = true;
  if (!_dialog) return Purchase(productId);
  std::weak_ptr<int> alive = _alive;
  // The answer may come long after this call returns, so the product id is copied into the
  // callback and the store's lifetime is checked first.
  _dialog(*product, [this, alive, productId](bool buy) {
    if (alive.expired()) return;
    if (buy) return Purchase(productId);
    _purchasing = false;
    if (_listener) _listener->OnPurchaseFailed(productId, PurchaseFailureReason::UserCancelled);
  });
}

void LocalStore::Purchase(const std::string& productId) {
  HttpCall call;
  call.method = "POST";
  call.url = BuildSettings::StoreBase() + std::string(Wire::kStorePurchasePath);
  call.headers = Headers();
  call.body = Wire::StorePurchaseRequest{productId}.Write().dump();
  _http.Start(call, [this, productId](const HttpResult& result) { OnPurchase(productId, result); });
}

void LocalStore::OnPurchase(const std::string& productId, const HttpResult& result) {
  // Cleared before the listener is called, so the listener can start another purchase from its
  // callback.
  _purchasing = false;
  auto answer = result.ok() ? Wire::Tolerant::ParseObject(result.body) : std::nullopt;
  const Wire::StorePurchaseAnswer bought = answer ? Wire::StorePurchaseAnswer::Read(*answer) : Wire::StorePurchaseAnswer{};
  // The purchase token is the proof of success; without it the purchase is reported as failed and
  // nothing is stored.
  if (bought.purchaseToken.empty()) {
    if (_listener) _listener->OnPurchaseFailed(productId, PurchaseFailureReason::Unknown);
    return;
  }
  StorePurchase purchase{productId, bought.purchaseToken,
                         MakeReceipt(productId, bought.purchaseToken, bought.receipt, bought.signature)};
  // Recorded and saved before delivery: if the game stops before confirming, the purchase comes
  // back at the next start. It also lets the listener confirm from inside ProcessPurchase.
  _pending[purchase.transactionId] = purchase;
  SavePending();
  if (_listener) _listener->ProcessPurchase(purchase);
}

void LocalStore::ConfirmPendingPurchase(const std::string& transactionId) {
  // An unknown or already confirmed id erases nothing and skips the write.
  if (_pending.erase(transactionId)) SavePending();
}

void LocalStore::RedeliverPendingPurchases() {
  if (!_initialized || !_listener) return;
  // Works on a copy because ProcessPurchase may confirm at once, which erases from the map and
  // would invalidate the loop's iterator.
  std::vector<StorePurchase> pending;
  for (const auto& [id, purchase] : _pending) pending.push_back(purchase);
  for (const StorePurchase& purchase : pending) _listener->ProcessPurchase(purchase);
}

void LocalStore::LoadPending() {
  auto saved = Wire::Tolerant::Parse(PlayerPrefs::GetString(PENDING_KEY));
  if (!saved || !saved->is_array()) return;
  for (const json& item : *saved) {
    StorePurchase purchase{Wire::Tolerant::Text(item, kPendingProduct), Wire::Tolerant::Text(item, kPendingTransaction),
                           Wire::Tolerant::Text(item, kPendingReceipt)};
    // An entry lacking either id is skipped, while an empty receipt is accepted. emplace keeps a
    // purchase already in memory over a saved one with the same transaction id.
    if (!purchase.transactionId.empty() && !purchase.productId.empty()) _pending.emplace(purchase.transactionId, purchase);
  }
}

// Rewrites the whole list each time, for example
// [{"product":"coins","receipt":"…","transaction":"t1"}]. With nothing pending the key is removed,
// which LoadPending reads as no purchases.
void LocalStore::SavePending() const {
  if (_pending.empty()) {
    PlayerPrefs::DeleteKey(PENDING_KEY);
    return;
  }
  json list = json::array();
  for (const auto& [id, purchase] : _pending)
    list.push_back({{kPendingProduct, purchase.productId}, {kPendingTransaction, id}, {kPendingReceipt, purchase.receipt}});
  PlayerPrefs::SetString(PENDING_KEY, list.dump());
}

std::string LocalStore::MakeReceipt(const std::string& productId, const std::string& purchaseToken,
                                    const std::string& storeReceipt, const std::string& signature) {
  std::string inner = storeReceipt;
  // A receipt made here also carries the current time in milliseconds since the epoch, so two
  // calls with the same arguments can give different texts.
  if (inner.empty()) {
    long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    inner = Wire::StoreReceipt{productId, purchaseToken, now}.Write().dump();
  }
  // Kept as the exact text the store signed.
  return Wire::DeviceReceipt{"GooglePlay", purchaseToken, inner, signature}.Write().dump();
}
