/*
 * Shows one purchase question and passes the player's choice back. Attach routes the local store's
 * requests to Show, which holds the callback until Answer hides the area and calls it.
 */
#include "StoreDialog.h"

#include "core/utils/ChipUtils.h"
#include "economy/PurchaseManager.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Text.h"
#include "platform/services/LocalStore.h"
#include "platform/services/PlatformServices.h"

void StoreDialog::Attach() {
  if (auto* local = dynamic_cast<LocalStore*>(&PlatformServices::Store()))
    local->SetPurchaseDialog([this](const StoreProduct& item, std::function<void(bool)> answer) { Show(item, std::move(answer)); });
}

void StoreDialog::Show(const StoreProduct& item, std::function<void(bool)> answer) {
  // A dialog still open is answered as cancelled: the store asks about one purchase at a time.
  if (_answer) Answer(false);
  _answer = std::move(answer);
  const IapItem* chips = PurchaseManager::FindItem(item.id);
  // A product id with no chip item is captioned as the ad-free game.
  if (product) product->text = chips ? Utils::ChipUtils::FormatChip(chips->Chip()) + " ÇİP" : std::string("REKLAMSIZ OYUN");
  if (price) price->text = item.priceText + " " + item.currencyCode;
  if (area) area->SetActive(true);
}

void StoreDialog::Answer(bool buy) {
  if (area) area->SetActive(false);
  // Moved out first, so a callback that starts another purchase can store its own answer.
  auto answer = std::move(_answer);
  _answer = nullptr;
  if (answer) answer(buy);
}

void StoreDialog::OnDestroy() {
  // The registered lambda captures `this`, so it must not outlast the dialog.
  if (auto* local = dynamic_cast<LocalStore*>(&PlatformServices::Store())) local->SetPurchaseDialog(nullptr);
}
