#pragma once
// One row of a special offer: either a chip discount (more chips for the price) or a price
// discount (the same chips for less). Immutable.
#include <cstdint>
#include <string>
#include <utility>

namespace Models {

class CampaignItem {
 public:
  // Chip discount.
  CampaignItem(std::string skuName, std::int64_t oldChip, std::int64_t newChip, std::string defaultPrice,
               bool isChipDiscount)
      : _isChipDiscount(isChipDiscount),
        _skuName(std::move(skuName)),
        _oldChip(oldChip),
        _newChip(newChip),
        _defaultPrice(std::move(defaultPrice)) {}
  // Price discount.
  CampaignItem(std::string skuName, std::string oldPrice, std::string newPrice, std::int64_t defaultChip, int ratio)
      : _isPriceDiscount(true),
        _skuName(std::move(skuName)),
        _defaultChip(defaultChip),
        _ratio(ratio),
        _oldPrice(std::move(oldPrice)),
        _newPrice(std::move(newPrice)) {}

  bool IsPriceDiscount() const { return _isPriceDiscount; }
  bool IsChipDiscount() const { return _isChipDiscount; }
  const std::string& SkuName() const { return _skuName; }
  std::int64_t OldChip() const { return _oldChip; }
  std::int64_t NewChip() const { return _newChip; }
  std::int64_t DefaultChip() const { return _defaultChip; }
  const std::string& OldPrice() const { return _oldPrice; }
  const std::string& NewPrice() const { return _newPrice; }
  const std::string& DefaultPrice() const { return _defaultPrice; }
  int Ratio() const { return _ratio; }

 private:
  bool _isPriceDiscount = false;
  bool _isChipDiscount = false;
  std::string _skuName;
  // Chips are 64-bit throughout the client.
  std::int64_t _oldChip = 0;
  std::int64_t _newChip = 0;
  std::int64_t _defaultChip = 0;
  int _ratio = 0;
  std::string _oldPrice;
  std::string _newPrice;
  std::string _defaultPrice;
};

}  // namespace Models
