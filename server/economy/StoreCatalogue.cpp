/*
 * Expands a small table of base products into the full price list. Each row yields the product
 * itself, discounted variants of it and a bonus product, and the ad removal closes the list.
 * Lookups by id scan that one shared list.
 */
#include "economy/StoreCatalogue.h"

#include <cmath>

namespace Server {

namespace {

struct Base {
  const char* id;
  std::int64_t chips;
  double price;
  bool removesAds;
  const char* bonusId;  // the chip-bonus product: twice the chips, the same price
  bool bonusRemovesAds;
  bool hasSeventyFive;  // a "0" variant at 75 % off
};

// A discounted price keeps the store's ".99" ending.
double Discounted(double price, int ratio) { return std::floor(price * (100 - ratio) / 100.0) + 0.99; }

std::vector<StoreProductInfo> Build() {
  const Base bases[] = {
      {"coin50k", 50000, 19.99, false, "coin100kso", false, true},
      {"coin225k", 225000, 79.99, true, "coin450kso", true, true},
      {"coin675k", 675000, 199.99, true, "coin1350k", true, true},
      {"coin1500k", 1500000, 399.99, true, "coin3000kso", true, false},
      {"coin5000k", 5000000, 999.99, true, "coin10000k", true, false},
      {"coin25000k", 25000000, 3999.99, false, "coin50000k", false, false},
      {"coin100000k", 100000000, 12999.99, true, "coin200000k", true, false},
  };
  const int ratios[] = {75, 30, 50, 70};
  std::vector<StoreProductInfo> products;
  for (const Base& base : bases) {
    products.push_back({base.id, base.chips, base.price, base.removesAds, false});
    // The ratio's index is also the id's suffix: coin50k gives coin50k0 at 4.99 (19.99 * 25 / 100
    // rounded down, plus 0.99), then 13.99, 9.99 and 5.99 for suffixes 1 to 3, while coin1500k
    // starts at coin1500k1. No discounted variant removes ads, whatever its base does.
    for (int variant = base.hasSeventyFive ? 0 : 1; variant < 4; ++variant)
      products.push_back({std::string(base.id) + std::to_string(variant), base.chips,
                          Discounted(base.price, ratios[variant]), false, false});
    products.push_back({base.bonusId, base.chips * 2, base.price, base.bonusRemovesAds, false});
  }
  products.push_back({StoreCatalogue::kRemoveAd, 0, 49.99, true, true});
  return products;
}

}  // namespace

const std::vector<StoreProductInfo>& StoreCatalogue::Products() {
  // Built on first use and not changed afterwards, so pointers from Find stay valid while the
  // process runs.
  static const std::vector<StoreProductInfo> products = Build();
  return products;
}

const StoreProductInfo* StoreCatalogue::Find(const std::string& id) {
  for (const auto& product : Products())
    if (product.id == id) return &product;
  return nullptr;
}

}  // namespace Server
