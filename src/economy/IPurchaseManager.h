#pragma once
// The store as the screen flow uses it. A null link: no store yet (never initialized).
#include <string>
#include <vector>

#include "core/models/CampaignItem.h"

class IPurchaseManager {
 public:
  virtual ~IPurchaseManager() = default;
  virtual bool IsInitialized() const = 0;
  virtual std::vector<Models::CampaignItem> GetSpecialOfferPrice() const = 0;
  // The special-offer popup's buy buttons. The default does nothing, so earlier implementations
  // keep building; the purchase manager overrides it.
  virtual void BuySpecialOffer(const std::string& /*productId*/) {}
  // The campaign stage whose pack the special offer sells (a campaign decision sets it). The
  // default ignores it; the purchase manager overrides it.
  virtual void SetSpecialPackStage(int /*stage*/) {}
};
