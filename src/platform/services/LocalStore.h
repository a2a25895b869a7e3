#pragma once
// The phone store's stand-in, served by the game server's /store:
//   GET  {store}/products  → {"products": [{"id", "price": <number or decimal text>, "currency"}]}
//   POST {store}/purchase  {"product_id"} → {"purchase_token", "receipt", "signature"}
// (common/StorePayloads.h) with the session's bearer token when one is set. The store's receipt
// (a JSON text holding the purchase token) and its signature come back wrapped as the Android
// store wraps them, which is what the game reads the purchase token from. Like a phone's store it
// asks the player to confirm each purchase in its own dialog (when the app gives it one), and it
// keeps purchases that were never confirmed on the device and delivers them again at its next
// start.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/services/HttpWorker.h"
#include "platform/services/IStore.h"

class LocalStore : public IStore {
 public:
  void Initialize(const std::vector<std::string>& productIds, IStoreListener* listener) override;
  bool IsInitialized() const override { return _initialized; }
  const StoreProduct* FindProduct(const std::string& productId) const override;
  void InitiatePurchase(const std::string& productId) override;
  void ConfirmPendingPurchase(const std::string& transactionId) override;
  void RedeliverPendingPurchases() override;
  void ForgetListener(IStoreListener* listener) override {
    if (_listener == listener) _listener = nullptr;
  }

  void SetAuthToken(std::string token) override { _authToken = std::move(token); }
  // The store's purchase dialog: shown with the product before a purchase is made; `answer(true)`
  // buys, `answer(false)` is the player cancelling. Without one, purchases go ahead at once.
  using PurchaseDialog = std::function<void(const StoreProduct& product, std::function<void(bool)> answer)>;
  void SetPurchaseDialog(PurchaseDialog dialog) { _dialog = std::move(dialog); }
  // The preference that keeps the unconfirmed purchases between runs.
  static inline const std::string PENDING_KEY = "store_pending_purchases";
  // The next purchase fails with this reason, as if the player cancelled or the payment failed.
  void FailNextPurchase(PurchaseFailureReason reason) { _nextFailure = reason; }
  // Purchases delivered but not yet confirmed: transaction id → the purchase.
  const std::map<std::string, StorePurchase>& PendingPurchases() const { return _pending; }

  // The receipt around a purchase token (also used by tests of receipt readers).
  // `storeReceipt` is the store's own JSON text; empty: one is made from the id and token.
  static std::string MakeReceipt(const std::string& productId, const std::string& purchaseToken,
                                 const std::string& storeReceipt, const std::string& signature);

 private:
  void OnProducts(const std::vector<std::string>& productIds, const HttpResult& result);
  void Purchase(const std::string& productId);
  void OnPurchase(const std::string& productId, const HttpResult& result);
  void LoadPending();
  void SavePending() const;
  std::vector<std::string> Headers() const;

  std::shared_ptr<int> _alive = std::make_shared<int>(0);  // dispatched work checks it
  HttpWorker _http;
  IStoreListener* _listener = nullptr;
  bool _initialized = false;
  bool _initializing = false;
  bool _purchasing = false;
  std::map<std::string, StoreProduct> _products;
  std::map<std::string, StorePurchase> _pending;
  PurchaseDialog _dialog;
  std::optional<PurchaseFailureReason> _nextFailure;
  std::string _authToken;
};
