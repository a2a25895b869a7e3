// The chip store: seven chip packs with the store's prices (twice the chips while a campaign
// runs), the ad removal and the restore of purchases; and the store stand-in's purchase dialog,
// above every other layer.
#include "PurchaseNetwork.h"
#include "SceneAssembly.h"
#include "StoreDialog.h"
#include "Ui.h"
#include "core/utils/ChipUtils.h"
#include "economy/PurchaseManager.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "screens/PopupManager.h"
#include "screens/UIManager.h"

using namespace Ui;

namespace {

std::string Chips(std::int64_t chips) { return Utils::ChipUtils::FormatChip(chips) + " ÇİP"; }

}  // namespace

// Creates the purchase manager before the widgets, because the row loop stores labels in it and
// the button handlers call it through `purchases`.
void SceneAssembly::BuildStore() {
  purchases = GameObject::Create("PurchaseManager", _controllers)->AddComponent<PurchaseManager>();
  // The assembly owns this object and the manager gets only a raw pointer, so it must stay alive
  // as long as the manager may use it.
  _purchaseNetwork = std::make_unique<PurchaseNetwork>(nm);
  purchases->nm = _purchaseNetwork.get();
  // The store stand-in hands back unconfirmed purchases on request, as Apple's restore does.
  purchases->restoreSupported = true;

  GameObject* store = Screen("Store", false);
  // Both vectors grow together, so an index means the same screen in each. Push to both or to
  // neither.
  _screens.push_back(store);
  _screensShown.push_back(false);
  Backdrop("Background", store);
  Label("Title", store, 0, 820, 700, 100, "MAĞAZA", kTitle, kGold)->bold = true;
  Icon("Icon", store, -260, 820, 80, "store");
  MakeButton("Close", store, 440, 820, 110, 110, "X", kButtonDark)->onClick.AddListener([this] { um->HideStoreArea(); });

  // Member pointers tie a row to its purchase method and price label, so one loop builds every
  // pack. The chip amount here only feeds the labels; what is bought depends on the method, so the
  // two must be kept in agreement.
  struct Row {
    const char* name;
    std::int64_t chips;
    void (PurchaseManager::*buy)();
    Text* PurchaseManager::*price;
  };
  const Row rows[] = {
      {"Buy50K", 50000, &PurchaseManager::Buy50K, &PurchaseManager::price0},
      {"Buy225K", 225000, &PurchaseManager::Buy225K, &PurchaseManager::price1},
      {"Buy675K", 675000, &PurchaseManager::Buy675K, &PurchaseManager::price2},
      {"Buy1500K", 1500000, &PurchaseManager::Buy1500K, &PurchaseManager::price3},
      {"Buy5000K", 5000000, &PurchaseManager::Buy5000K, &PurchaseManager::price4},
      {"Buy25000K", 25000000, &PurchaseManager::Buy25000K, &PurchaseManager::price5},
      {"Buy100000K", 100000000, &PurchaseManager::Buy100000K, &PurchaseManager::price6},
  };
  // Row centres run from 620 down to -610 in steps of 205. With rows 190 tall that leaves 15
  // between them, and the last ends at -705, above the bottom buttons, whose top edge is at -770.
  float y = 620;
  for (const Row& row : rows) {
    GameObject* line = Element(row.name, store, 0, y, 1000, 190);
    Box("Box", line, 0, 0, 980, 180, false);
    Panel("ChipIcon", line, -410, 0, 100, 100, Color::white(), "UI/chip", false);
    // The ordinary pack, and the campaign's: twice the chips, the ordinary amount struck through.
    GameObject* normal = Element("Default", line, -110, 0, 460, 170);
    Label("Chips", normal, 0, 0, 460, 80, Chips(row.chips), kHeading, kGold)->bold = true;
    GameObject* campaign = Element("Campaign", line, -110, 0, 460, 170);
    Label("OldChips", campaign, 0, 40, 460, 50, Chips(row.chips), kCaption, kMuted);
    Panel("Strike", campaign, 0, 40, 260, 4, Color::red(), "", false);
    Label("Chips", campaign, 0, -22, 460, 70, Chips(row.chips * 2), kHeading, kGold)->bold = true;
    Label("Badge", campaign, 0, -72, 460, 36, "2 KAT ÇİP", kSmall, Color::red())->bold = true;
    // Both variants occupy the same place, so only one may be active at a time; a row starts with
    // the ordinary one.
    campaign->SetActive(false);
    // The two lists are filled once per row, so the same index names the same pack in both: index
    // 2 is Buy675K.
    purchases->defaultAreas.push_back(normal);
    purchases->campaignAreas.push_back(campaign);
    Button* buy = MakeButton("Buy", line, 330, 0, 280, 120, "", kButton, kBody);
    Text* price = buy->gameObject()->Find("Label")->GetComponent<Text>();
    price->text = "...";
    price->bold = true;
    // Stores the label in the field the row names; for Buy225K this sets purchases->price1.
    purchases->*row.price = price;
    // Copied because the click handler outlives `rows`, which is local to this function; capturing
    // `row` by reference would leave it dangling.
    auto method = row.buy;
    buy->onClick.AddListener([this, method] { (purchases->*method)(); });
    y -= 205;
  }
  MakeButton("RemoveAd", store, -250, -830, 460, 120, "REKLAMLARI KALDIR", kButtonDark, kCaption)
      ->onClick.AddListener([this] { purchases->BuyRemoveAd(); });
  MakeButton("Restore", store, 250, -830, 460, 120, "GERİ YÜKLE", kButtonDark, kCaption)
      ->onClick.AddListener([this] { purchases->RestorePurchases(); });

  // The menu's ad-removal button (shown once the store is ready and ads are not removed).
  if (Button* removeAd = um->removeAdButton ? um->removeAdButton->GetComponent<Button>() : nullptr)
    removeAd->onClick.AddListener([this] { purchases->BuyRemoveAd(); });

  um->storeArea = store;
  um->pm = purchases;
  pm->pm = purchases;
}

void SceneAssembly::BuildStoreDialog() {
  GameObject* root = Screen("StoreDialog", false);
  _screens.push_back(root);
  // Recorded as shown, unlike the store above, because the dialog's visibility is switched on
  // `area`, one level below the root.
  _screensShown.push_back(true);
  GameObject* area = Fill("Area", root);
  // The component sits on the root rather than on `area`, so hiding the area does not deactivate
  // the object that carries it. The button handlers below keep a raw pointer to it, and those
  // buttons live under the same root.
  auto* dialog = root->AddComponent<StoreDialog>();
  dialog->area = area;
  Panel("Shade", area, 0, 0, 1080, 1920, kShade);
  Box("Box", area, 0, -560, 1000, 720);
  Label("Store", area, 0, -300, 900, 60, "Zarvento Mağaza", kBody, kMuted);
  dialog->product = Label("Product", area, 0, -420, 900, 90, "", kTitle, kGold);
  dialog->product->bold = true;
  dialog->price = Label("Price", area, 0, -520, 900, 70, "", kHeading);
  MakeButton("Buy", area, 0, -660, 600, 130, "SATIN AL", kButton, kHeading)->onClick.AddListener([dialog] { dialog->Answer(true); });
  MakeButton("Cancel", area, 0, -820, 600, 100, "VAZGEÇ", kButtonDark, kBody)->onClick.AddListener([dialog] { dialog->Answer(false); });
  area->SetActive(false);
  // Comes last, so that the labels and the area are in place before the store can ask for a
  // purchase.
  dialog->Attach();
}
