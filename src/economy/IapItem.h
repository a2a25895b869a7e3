/*
 * Holds the data of one store product, built through one of two factories or filled through
 * setters. Nothing is calculated or checked here: ratios, prices and chip counts are kept as
 * given, and _isPriceDiscount tells which form the item has.
 */
#pragma once
// One product of the store's catalogue: a discount product (a price cut of an ordinary product)
// or a chip-bonus product (twice the chips of an ordinary product for its price).
#include <cstdint>
#include <string>

class IapItem {
 public:
  IapItem() = default;
  // The discount form.
  static IapItem Discount(std::string skuName, std::int32_t discountRatio, std::string referencePriceSku,
                          std::int32_t chip) {
    // The discount form names the product it is compared with instead of carrying prices; both
    // prices stay "0" until the setters fill them in.
    IapItem item;
    item._skuName = std::move(skuName);
    item._discountRatio = discountRatio;
    item._referencePriceSku = std::move(referencePriceSku);
    item._chip = chip;
    item._isPriceDiscount = true;
    return item;
  }
  // The chip-bonus form.
  static IapItem ChipBonus(std::string skuName, std::string currentPrice, std::int32_t referenceChip, std::int32_t chip) {
    // The factory does not double anything: the caller passes both the ordinary amount and the
    // raised one. The discount flag stays false and the reference SKU empty.
    IapItem item;
    item._skuName = std::move(skuName);
    item._currentPrice = std::move(currentPrice);
    item._referenceChip = referenceChip;
    item._chip = chip;
    return item;
  }

  // There is no setter for this one; Discount is where it gets its value.
  const std::string& ReferencePriceSku() const { return _referencePriceSku; }
  const std::string& ReferencePrice() const { return _referencePrice; }
  const std::string& CurrentPrice() const { return _currentPrice; }
  const std::string& SkuName() const { return _skuName; }
  std::int32_t Chip() const { return _chip; }
  std::int32_t ReferenceChip() const { return _referenceChip; }
  bool IsPriceDiscount() const { return _isPriceDiscount; }
  std::int32_t DiscountRatio() const { return _discountRatio; }

  void SetReferencePrice(std::string value) { _referencePrice = std::move(value); }
  void SetCurrentPrice(std::string value) { _currentPrice = std::move(value); }
  void SetSkuName(std::string value) { _skuName = std::move(value); }
  void SetChip(std::int32_t value) { _chip = value; }
  void SetReferenceChip(std::int32_t value) { _referenceChip = value; }
  // Changes the flag alone; the fields belonging to the other form keep their values.
  void SetIsPriceDiscount(bool value) { _isPriceDiscount = value; }
  void SetDiscountRatio(std::int32_t value) { _discountRatio = value; }

 private:
  std::string _referencePriceSku;
  // Prices are text and start as "0", so an item without a price yet does not read as empty.
  std::string _referencePrice = "0";
  std::string _currentPrice = "0";
  std::string _skuName;
  std::int32_t _chip = 0;
  std::int32_t _referenceChip = 0;
  bool _isPriceDiscount = false;
  std::int32_t _discountRatio = 0;
};
