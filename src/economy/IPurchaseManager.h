#pragma once
// The store as the screen flow uses it. A null link: no store yet (never initialized).
#include <vector>

#include "core/models/CampaignItem.h"

class IPurchaseManager {
 public:
  virtual ~IPurchaseManager() = default;
  virtual bool IsInitialized() const = 0;
  virtual std::vector<Models::CampaignItem> GetSpecialOfferPrice() const = 0;
};
