#pragma once
// The special offer: up to three rows, each a chip discount or a price discount with its buy
// buttons, and a close button.
#include <functional>
#include <string>
#include <vector>

#include "screens/Popup.h"

namespace Models {
class CampaignItem;
}

class SpecialOfferPopup : public Cloneable<SpecialOfferPopup, Popup> {
 public:
  Button* close = nullptr;
  // Per row: the four tappable parts.
  std::vector<Button*> buyButtonList, buyAreaList, buyPriceButtonList, buyAreaPriceList;
  // Per row: the two layouts.
  std::vector<GameObject*> chipDiscountAreaList, priceDiscountAreaList;
  // Per row: the texts.
  std::vector<Text*> defaultPriceList, discountChipOldList, discountChipNewList, discountPriceNewList,
      discountPriceOldList, defaultChipList, discountRatioList;

  void Initialize(const std::vector<Models::CampaignItem>& items, std::function<void(const std::string&)> openAction,
                  std::function<void()> closeAction);
  const std::vector<std::string>& SkuList() const { return _skuList; }

  void RemapReferences(const CloneMap& map) override;

 protected:
  void Start() override;

 private:
  std::vector<std::string> _skuList;
  std::function<void()> _closeAction;
  std::function<void(const std::string&)> _openAction;
};
