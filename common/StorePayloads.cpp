/*
 * Converts the store's purchase messages, product list and receipts between JSON and plain values.
 * A payment request is read strictly and refused as a whole when a value is wrong, while the
 * answers, products and receipts are read by the tolerant rule. A device receipt wraps JSON text
 * inside JSON, so it is written by dumping the inner object first and read by parsing twice.
 */
#include "StorePayloads.h"

#include "WireRead.h"
#include "WireStrict.h"

namespace Wire {

namespace {
constexpr const char* kProductId = "product_id";
constexpr const char* kPackageName = "package_name";
// The same token travels as "purchase_token" in these messages and as "purchaseToken" in the
// store's receipt, so the two constants cannot be merged.
constexpr const char* kPurchaseToken = "purchase_token";
constexpr const char* kProducts = "products";
constexpr const char* kId = "id";
constexpr const char* kPrice = "price";
constexpr const char* kCurrency = "currency";
constexpr const char* kReceipt = "receipt";
constexpr const char* kSignature = "signature";
// The store's own receipt keys, as the Android store spells them.
constexpr const char* kReceiptProductId = "productId";
constexpr const char* kReceiptPurchaseToken = "purchaseToken";
constexpr const char* kReceiptPurchaseTime = "purchaseTime";
// The wrapper's keys are capitalised and those inside its payload are not; JSON keys are
// case-sensitive, so the spelling has to match exactly.
constexpr const char* kDeviceStore = "Store";
constexpr const char* kDeviceTransactionId = "TransactionID";
constexpr const char* kDevicePayload = "Payload";
constexpr const char* kDevicePayloadReceipt = "json";
}  // namespace

// Gives nullopt unless the product id and the purchase token are non-empty texts. The package name
// and the coin amount may be left out, but one that is given with the wrong type refuses the
// request too.
std::optional<PaymentVerification> ReadPaymentVerification(const nlohmann::json& payload) {
  auto productId = Strict::String(payload, kProductId);
  auto token = Strict::String(payload, kPurchaseToken);
  if (!productId || !token || productId->empty() || token->empty()) return std::nullopt;
  // Checked separately because value_or below would otherwise turn a package name of the wrong
  // type into an empty one.
  if (Strict::Given(payload, kPackageName) && !Strict::String(payload, kPackageName)) return std::nullopt;
  PaymentVerification request;
  request.productId = *productId;
  request.purchaseToken = *token;
  request.packageName = Strict::String(payload, kPackageName).value_or("");
  // When no amount is given, the field keeps the value PaymentVerification starts with.
  if (Strict::Given(payload, EconomyKey::kCoinAmount)) {
    auto amount = Strict::Integer(payload, EconomyKey::kCoinAmount);
    if (!amount) return std::nullopt;
    request.coinAmount = *amount;
  }
  return request;
}

nlohmann::json PaymentVerified::Write() const { return {{EconomyKey::kSuccess, success}, {EconomyKey::kCoin, coin}}; }
PaymentVerified PaymentVerified::Read(const nlohmann::json& j) {
  return {Tolerant::Bool(j, EconomyKey::kSuccess), Tolerant::Int64(j, EconomyKey::kCoin)};
}

nlohmann::json AdPaymentVerified::Write() const { return {{EconomyKey::kSuccess, success}}; }
AdPaymentVerified AdPaymentVerified::Read(const nlohmann::json& j) { return {Tolerant::Bool(j, EconomyKey::kSuccess)}; }

nlohmann::json RemoveAdAnswer::Write() const { return {{EconomyKey::kOk, ok}}; }
RemoveAdAnswer RemoveAdAnswer::Read(const nlohmann::json& j) { return {Tolerant::Text(j, EconomyKey::kOk)}; }

nlohmann::json StoreProductList::Write() const {
  // An explicit array, so that an empty shop is written as [] and not null.
  nlohmann::json list = nlohmann::json::array();
  for (const auto& p : products) list.push_back({{kId, p.id}, {kPrice, p.price}, {kCurrency, p.currency}});
  return {{kProducts, list}};
}
StoreProductList StoreProductList::Read(const nlohmann::json& j) {
  StoreProductList list;
  list.products = Tolerant::List<StoreProductEntry>(j, kProducts, [](const nlohmann::json& item) {
    return StoreProductEntry{Tolerant::Text(item, kId), Tolerant::Float(item, kPrice), Tolerant::Text(item, kCurrency)};
  });
  return list;
}

nlohmann::json StorePurchaseRequest::Write() const { return {{kProductId, productId}}; }

nlohmann::json StorePurchaseAnswer::Write() const {
  return {{kProductId, productId}, {kPurchaseToken, purchaseToken}, {kReceipt, receipt}, {kSignature, signature}};
}
StorePurchaseAnswer StorePurchaseAnswer::Read(const nlohmann::json& j) {
  // Matched to the fields by position, and all four are texts, so the compiler would not notice a
  // swapped pair.
  return {Tolerant::Text(j, kProductId), Tolerant::Text(j, kPurchaseToken), Tolerant::Text(j, kReceipt),
          Tolerant::Text(j, kSignature)};
}

nlohmann::json StoreReceipt::Write() const {
  return {{kReceiptProductId, productId}, {kReceiptPurchaseToken, purchaseToken}, {kReceiptPurchaseTime, purchaseTime}};
}
StoreReceipt StoreReceipt::Read(const nlohmann::json& j) {
  return {Tolerant::Text(j, kReceiptProductId), Tolerant::Text(j, kReceiptPurchaseToken),
          Tolerant::Int64(j, kReceiptPurchaseTime)};
}

nlohmann::json DeviceReceipt::Write() const {
  // The payload goes into the wrapper as text, not as a nested object: dump() turns it into a
  // string, whose quotes are escaped when the wrapper itself is dumped.
  nlohmann::json payload = {{kDevicePayloadReceipt, receipt}, {kSignature, signature}};
  return {{kDeviceStore, store}, {kDeviceTransactionId, transactionId}, {kDevicePayload, payload.dump()}};
}
// Never fails outright: text that is not a JSON object gives a default DeviceReceipt, so callers
// have to look at the fields to see what was read.
DeviceReceipt DeviceReceipt::Read(std::string_view text) {
  DeviceReceipt read;
  auto outer = Tolerant::ParseObject(text);
  if (!outer) return read;
  read.store = Tolerant::Text(*outer, kDeviceStore);
  read.transactionId = Tolerant::Text(*outer, kDeviceTransactionId);
  // The second parse, for the text inside the payload. If it fails, the store and transaction id
  // read above are kept, and the receipt and signature stay at their defaults.
  if (auto payload = Tolerant::ParseObject(Tolerant::Text(*outer, kDevicePayload))) {
    read.receipt = Tolerant::Text(*payload, kDevicePayloadReceipt);
    read.signature = Tolerant::Text(*payload, kSignature);
  }
  return read;
}

}  // namespace Wire
