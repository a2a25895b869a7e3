#pragma once
// The store's messages: the server's answers to the purchase verification RPCs
// (google_verify_payment, google_verify_payment_ad, buy_remove_ad), the server's strict reading
// of the verification request, and the store stand-in's web messages (/store/products,
// /store/purchase) with the receipt the device's store hands the game.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "EconomyRpcPayloads.h"

namespace Wire {

// The verification request as the server reads it (strict): every field is a text; "coin_amount"
// (google_verify_payment only) is at most the client's request, the server credits its own amount.
std::optional<PaymentVerification> ReadPaymentVerification(const nlohmann::json& payload);

// google_verify_payment's answer: whether the purchase is verified, and the new balance.
struct PaymentVerified {
  bool success = false;
  std::int64_t coin = 0;
  bool operator==(const PaymentVerified&) const = default;
  nlohmann::json Write() const;
  static PaymentVerified Read(const nlohmann::json& j);
};

// google_verify_payment_ad's answer.
struct AdPaymentVerified {
  bool success = false;
  bool operator==(const AdPaymentVerified&) const = default;
  nlohmann::json Write() const;
  static AdPaymentVerified Read(const nlohmann::json& j);
};

// buy_remove_ad's answer: {"ok": "ok"} when ads are removed, {"ok": ""} when refused.
struct RemoveAdAnswer {
  static constexpr const char* kEntitled = "ok";  // the value of `ok` when the ads are off
  std::string ok;
  bool operator==(const RemoveAdAnswer&) const = default;
  nlohmann::json Write() const;
  static RemoveAdAnswer Read(const nlohmann::json& j);
};

// The store stand-in's paths, below the store base (/store/).
inline constexpr std::string_view kStoreProductsPath = "products";
inline constexpr std::string_view kStorePurchasePath = "purchase";

// GET /store/products: the store's products with their prices.
struct StoreProductEntry {
  std::string id;
  double price = 0;
  std::string currency;
  bool operator==(const StoreProductEntry&) const = default;
};
struct StoreProductList {
  std::vector<StoreProductEntry> products;
  bool operator==(const StoreProductList&) const = default;
  nlohmann::json Write() const;
  static StoreProductList Read(const nlohmann::json& j);
};

// POST /store/purchase: the product to buy; the answer carries the purchase token, the store's
// receipt (a JSON text holding the token) and its signature.
struct StorePurchaseRequest {
  static constexpr const char* kProductId = "product_id";
  std::string productId;
  nlohmann::json Write() const;
};
struct StorePurchaseAnswer {
  std::string productId;
  std::string purchaseToken;
  std::string receipt;
  std::string signature;
  bool operator==(const StorePurchaseAnswer&) const = default;
  nlohmann::json Write() const;
  static StorePurchaseAnswer Read(const nlohmann::json& j);
};
// The store's receipt text, the part its signature covers.
struct StoreReceipt {
  std::string productId;
  std::string purchaseToken;
  std::int64_t purchaseTime = 0;
  bool operator==(const StoreReceipt&) const = default;
  nlohmann::json Write() const;
  static StoreReceipt Read(const nlohmann::json& j);
};
// The receipt the device's store hands the game for a purchase: the store's name, the purchase
// token as its transaction id, and the store's receipt text (kept as the exact text it signed)
// with its signature, nested as the text "Payload".
struct DeviceReceipt {
  std::string store;
  std::string transactionId;
  std::string receipt;  // the store's receipt text (a StoreReceipt)
  std::string signature;
  bool operator==(const DeviceReceipt&) const = default;
  nlohmann::json Write() const;
  // Tolerant: what cannot be read is empty (a payload that is no JSON object: receipt and
  // signature; a text that is none: everything).
  static DeviceReceipt Read(std::string_view text);
};

}  // namespace Wire
