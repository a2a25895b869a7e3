/*
 * Passes the store's calls on to the network manager unchanged; without a manager the calls do
 * nothing and isSuccess is never invoked.
 */
#include "PurchaseNetwork.h"

#include "net/NetworkManager.h"

void PurchaseNetwork::BeforeBuyChips(const std::string& productId, std::int64_t coinAmount,
                                     const std::string& purchaseToken, std::function<void(bool)> isSuccess) {
  if (_nm) _nm->BeforeBuyChips(productId, coinAmount, purchaseToken, std::move(isSuccess));
}

void PurchaseNetwork::BeforeRemoveAd(const std::string& productId, const std::string& purchaseToken,
                                     std::function<void(bool)> isSuccess) {
  if (_nm) _nm->BeforeRemoveAd(productId, purchaseToken, std::move(isSuccess));
}

void PurchaseNetwork::RemoveAd() {
  if (_nm) _nm->RemoveAd();
}

void PurchaseNetwork::ErrorWhenBuyChips(const std::string& receiptId) {
  if (_nm) _nm->ErrorWhenBuyChips(receiptId);
}

// Gives an empty string both when there is no manager and when it has no session, so callers can't
// tell the two apart.
std::string PurchaseNetwork::SessionToken() const {
  return _nm && _nm->Session() ? _nm->Session()->Token() : std::string();
}
