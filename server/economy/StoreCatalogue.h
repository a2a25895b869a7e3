#pragma once
// The store's products as the server knows them: what each product id gives and what it costs
// at the store stand-in. The server credits these amounts, never the client's.
#include <cstdint>
#include <string>
#include <vector>

namespace Server {

struct StoreProductInfo {
  std::string id;
  std::int64_t chips = 0;   // 0 for the ad removal
  double price = 0;         // in kCurrency at the store stand-in
  bool removesAds = false;  // a purchase of it also removes ads (buy_remove_ad)
  bool isAdRemoval = false; // "remove_ad" itself
};

class StoreCatalogue {
 public:
  static constexpr const char* kCurrency = "TRY";
  static constexpr const char* kRemoveAd = "remove_ad";
  static const std::vector<StoreProductInfo>& Products();
  // Null for an id the store does not sell.
  static const StoreProductInfo* Find(const std::string& id);
};

}  // namespace Server
