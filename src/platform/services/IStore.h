#pragma once
// The phone's store: products with localised prices, purchases that yield a receipt for the game
// server to verify, and the confirmation that ends a pending purchase.
#include <string>
#include <vector>

struct StoreProduct {
  std::string id;
  double price = 0;          // in the store's currency
  std::string priceText;     // localised, e.g. "19.99"
  std::string currencyCode;  // e.g. "TRY"
  bool availableToPurchase = false;
};

// A completed purchase. The receipt is JSON whose "Payload" is a JSON text whose "json" is a JSON
// text holding "purchaseToken", as the Android store's receipts are.
struct StorePurchase {
  std::string productId;
  std::string transactionId;
  std::string receipt;
};

enum class PurchaseFailureReason {
  UserCancelled,
  ProductUnavailable,
  PaymentDeclined,
  ExistingPurchasePending,
  Unknown
};

class IStoreListener {
 public:
  virtual ~IStoreListener() = default;
  virtual void OnInitialized() = 0;
  virtual void OnInitializeFailed(const std::string& reason) = 0;
  // The purchase stays pending at the store until ConfirmPendingPurchase.
  virtual void ProcessPurchase(const StorePurchase& purchase) = 0;
  virtual void OnPurchaseFailed(const std::string& productId, PurchaseFailureReason reason) = 0;
};

class IStore {
 public:
  virtual ~IStore() = default;
  // Registers the products; the listener hears OnInitialized or OnInitializeFailed.
  virtual void Initialize(const std::vector<std::string>& productIds, IStoreListener* listener) = 0;
  virtual bool IsInitialized() const = 0;
  // nullptr for a product the store does not know.
  virtual const StoreProduct* FindProduct(const std::string& productId) const = 0;
  virtual void InitiatePurchase(const std::string& productId) = 0;
  virtual void ConfirmPendingPurchase(const std::string& transactionId) = 0;
  // Hands every purchase delivered but not yet confirmed to the listener's ProcessPurchase
  // again, as a store does at its next start (the verification's answer may have been lost).
  virtual void RedeliverPendingPurchases() {}
  // The listener goes (its scene ends): nothing more is told to it.
  virtual void ForgetListener(IStoreListener* /*listener*/) {}
  // The player's session with the game server, for stores that name the buyer.
  virtual void SetAuthToken(std::string /*token*/) {}
};

const char* PurchaseFailureReasonName(PurchaseFailureReason reason);
