#pragma once
// The server calls of the store (NetworkManager): the purchase verifications, the ad removal,
// and the failed-purchase report. The scene assembly hands in an adapter; tests a recorder.
#include <cstdint>
#include <functional>
#include <string>

class IPurchaseNetwork {
 public:
  virtual ~IPurchaseNetwork() = default;
  virtual void BeforeBuyChips(const std::string& productId, std::int64_t coinAmount, const std::string& purchaseToken,
                              std::function<void(bool)> isSuccess) = 0;
  virtual void BeforeRemoveAd(const std::string& productId, const std::string& purchaseToken,
                              std::function<void(bool)> isSuccess) = 0;
  virtual void RemoveAd() = 0;
  virtual void ErrorWhenBuyChips(const std::string& receiptId) = 0;
  // The session token, which the store names the buyer with; empty before the first sign-in.
  virtual std::string SessionToken() const = 0;
};
