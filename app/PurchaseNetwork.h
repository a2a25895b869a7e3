/*
 * Lets code that knows only the IPurchaseNetwork interface reach the network manager, holding no
 * state beyond the pointer to it.
 */
#pragma once
// The store's server calls on NetworkManager.
#include "economy/IPurchaseNetwork.h"

class NetworkManager;

class PurchaseNetwork : public IPurchaseNetwork {
 public:
  explicit PurchaseNetwork(NetworkManager* nm) : _nm(nm) {}

  void BeforeBuyChips(const std::string& productId, std::int64_t coinAmount, const std::string& purchaseToken,
                      std::function<void(bool)> isSuccess) override;
  void BeforeRemoveAd(const std::string& productId, const std::string& purchaseToken,
                      std::function<void(bool)> isSuccess) override;
  void RemoveAd() override;
  void ErrorWhenBuyChips(const std::string& receiptId) override;
  std::string SessionToken() const override;

 private:
  // Borrowed, not owned, so it must outlive this object; null is allowed and turns the calls into
  // no-ops.
  NetworkManager* _nm;
};
