/*
 * Fills parallel per-row widget lists from campaign items and wires each row's tappable parts to
 * one open callback that receives the row's SKU. Initialize has to run before Start, which binds
 * buttons only for the SKUs collected there. The widget lists may be shorter than the items or
 * hold nulls, since the helpers skip whatever is absent. RemapReferences passes the stored widget
 * pointers through the clone map.
 */
#include "screens/SpecialOfferPopup.h"

#include <utility>

#include "core/models/CampaignItem.h"
#include "core/utils/ChipUtils.h"
#include "platform/scene/Button.h"
#include "platform/scene/CloneMap.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Text.h"

namespace {

// Returns null both past the end and for an empty slot, so callers need a single check.
template <class T>
T* At(const std::vector<T*>& list, std::size_t i) {
  return i < list.size() ? list[i] : nullptr;
}

void SetText(Text* text, const std::string& value) {
  if (text) text->text = value;
}

void Show(GameObject* object) {
  if (object) object->SetActive(true);
}

}  // namespace

void SpecialOfferPopup::Initialize(const std::vector<Models::CampaignItem>& items,
                                   std::function<void(const std::string&)> openAction,
                                   std::function<void()> closeAction) {
  _skuList.clear();
  for (std::size_t i = 0; i < items.size(); ++i) {
    const Models::CampaignItem& item = items[i];
    _skuList.push_back(item.SkuName());
    // A chip discount wins if both tests hold. An item that is neither shows no layout, yet its
    // SKU was already added, which keeps _skuList[i] aligned with row i.
    if (item.IsChipDiscount()) {
      Show(At(chipDiscountAreaList, i));
      SetText(At(discountChipOldList, i), Utils::ChipUtils::FormatGrouped(item.OldChip()));
      SetText(At(discountChipNewList, i), Utils::ChipUtils::FormatGrouped(item.NewChip()));
      SetText(At(defaultPriceList, i), item.DefaultPrice());
    } else if (item.IsPriceDiscount()) {
      Show(At(priceDiscountAreaList, i));
      SetText(At(discountPriceNewList, i), item.NewPrice());
      SetText(At(discountPriceOldList, i), item.OldPrice());
      // The sign goes before the number: a ratio of 20 gives "%20 indirim".
      SetText(At(discountRatioList, i), "%" + std::to_string(item.Ratio()) + " indirim");
      SetText(At(defaultChipList, i), Utils::ChipUtils::FormatGrouped(item.DefaultChip()));
    }
  }
  _openAction = std::move(openAction);
  _closeAction = std::move(closeAction);
  _popupType = PopupType::SPECIAL_OFFER;
}

void SpecialOfferPopup::Start() {
  _popupType = PopupType::SPECIAL_OFFER;
  if (close) {
    close->onClick.RemoveAllListeners();
    close->onClick.AddListener([this] { if (_closeAction) _closeAction(); });
  }
  for (std::size_t i = 0; i < _skuList.size(); ++i) {
    for (const auto* list : {&buyButtonList, &buyAreaList, &buyPriceButtonList, &buyAreaPriceList}) {
      Button* part = At(*list, i);
      if (!part) continue;
      // Earlier listeners are dropped first, so one tap runs the open action once.
      part->onClick.RemoveAllListeners();
      // Captured by value, so the listener keeps its SKU even if _skuList is refilled later.
      std::string sku = _skuList[i];
      part->onClick.AddListener([this, sku] { if (_openAction) _openAction(sku); });
    }
  }
}

void SpecialOfferPopup::RemapReferences(const CloneMap& map) {
  Popup::RemapReferences(map);
  close = map.RemapComponent(close);
  for (auto* list : {&buyButtonList, &buyAreaList, &buyPriceButtonList, &buyAreaPriceList})
    for (Button*& b : *list) b = map.RemapComponent(b);
  for (auto* list : {&chipDiscountAreaList, &priceDiscountAreaList})
    for (GameObject*& o : *list) o = map.Remap(o);
  for (auto* list : {&defaultPriceList, &discountChipOldList, &discountChipNewList, &discountPriceNewList,
                     &discountPriceOldList, &defaultChipList, &discountRatioList})
    for (Text*& t : *list) t = map.RemapComponent(t);
}
