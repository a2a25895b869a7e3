#include "platform/services/LocalStore.h"

#include <chrono>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "platform/loop/MainThreadDispatcher.h"
#include "platform/settings/BuildSettings.h"

using nlohmann::json;

namespace {

std::string PriceText(double price) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", price);
  return text;
}

}  // namespace

std::vector<std::string> LocalStore::Headers() const {
  std::vector<std::string> headers = {"Content-Type: application/json"};
  if (!_authToken.empty()) headers.push_back("Authorization: Bearer " + _authToken);
  return headers;
}

void LocalStore::Initialize(const std::vector<std::string>& productIds, IStoreListener* listener) {
  _listener = listener;
  if (_initialized || _initializing) return;
  _initializing = true;
  HttpCall call;
  call.url = BuildSettings::StoreBase() + "products";
  call.headers = Headers();
  _http.Start(call, [this, productIds](const HttpResult& result) { OnProducts(productIds, result); });
}

void LocalStore::OnProducts(const std::vector<std::string>& productIds, const HttpResult& result) {
  _initializing = false;
  json answer = result.ok() ? json::parse(result.body, nullptr, false) : json();
  const json* list = answer.is_object() && answer.contains("products") ? &answer["products"] : nullptr;
  if (!list || !list->is_array()) {
    if (_listener) _listener->OnInitializeFailed("NoProductsAvailable");
    return;
  }
  std::map<std::string, StoreProduct> offered;
  for (const json& item : *list) {
    if (!item.is_object() || !item.contains("id") || !item["id"].is_string()) continue;
    StoreProduct product;
    product.id = item["id"].get<std::string>();
    const json& price = item.contains("price") ? item["price"] : json();
    if (price.is_number())
      product.price = price.get<double>();
    else if (price.is_string())
      product.price = std::strtod(price.get<std::string>().c_str(), nullptr);
    product.priceText = PriceText(product.price);
    product.currencyCode =
        item.contains("currency") && item["currency"].is_string() ? item["currency"].get<std::string>() : "TRY";
    product.availableToPurchase = true;
    offered[product.id] = product;
  }
  // Only the products the game registered are known, as with the real store.
  for (const std::string& id : productIds) {
    auto it = offered.find(id);
    if (it != offered.end()) _products[id] = it->second;
  }
  _initialized = true;
  if (_listener) _listener->OnInitialized();
}

const StoreProduct* LocalStore::FindProduct(const std::string& productId) const {
  auto it = _products.find(productId);
  return it == _products.end() ? nullptr : &it->second;
}

void LocalStore::InitiatePurchase(const std::string& productId) {
  auto fail = [this, productId](PurchaseFailureReason reason) {
    // The store answers later, never inside the call that started the purchase.
    std::weak_ptr<int> alive = _alive;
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
    _nextFailure.reset();
    return fail(reason);
  }
  _purchasing = true;
  HttpCall call;
  call.method = "POST";
  call.url = BuildSettings::StoreBase() + "purchase";
  call.headers = Headers();
  call.body = json{{"product_id", productId}}.dump();
  _http.Start(call, [this, productId](const HttpResult& result) { OnPurchase(productId, result); });
}

void LocalStore::OnPurchase(const std::string& productId, const HttpResult& result) {
  _purchasing = false;
  json answer = result.ok() ? json::parse(result.body, nullptr, false) : json();
  std::string token = answer.is_object() && answer.value("purchase_token", json()).is_string()
                          ? answer["purchase_token"].get<std::string>()
                          : std::string();
  if (token.empty()) {
    if (_listener) _listener->OnPurchaseFailed(productId, PurchaseFailureReason::Unknown);
    return;
  }
  auto text = [&](const char* key) {
    return answer.value(key, json()).is_string() ? answer[key].get<std::string>() : std::string();
  };
  StorePurchase purchase{productId, token, MakeReceipt(productId, token, text("receipt"), text("signature"))};
  _pending[token] = productId;
  if (_listener) _listener->ProcessPurchase(purchase);
}

std::string LocalStore::MakeReceipt(const std::string& productId, const std::string& purchaseToken,
                                    const std::string& storeReceipt, const std::string& signature) {
  std::string inner = storeReceipt;
  if (inner.empty()) {
    long long now = std::chrono::duration_cast<std::chrono::milliseconds>(
                        std::chrono::system_clock::now().time_since_epoch())
                        .count();
    inner = json{{"productId", productId}, {"purchaseToken", purchaseToken}, {"purchaseTime", now}}.dump();
  }
  // Kept as the exact text the store signed.
  json payload = {{"json", inner}, {"signature", signature}};
  json receipt = {{"Store", "GooglePlay"}, {"TransactionID", purchaseToken}, {"Payload", payload.dump()}};
  return receipt.dump();
}
