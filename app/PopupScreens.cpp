// The covers and the popup layer: the intro cover, the loading widget, and the popup views
// (templates that PopupManager clones into Popups/Layer, and the scene's special offer).
#include "SceneAssembly.h"
#include "Ui.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/InputField.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Text.h"
#include "screens/FacebookPopup.h"
#include "screens/FeedbackPopup.h"
#include "screens/FriendPopup.h"
#include "screens/IntroAreaManager.h"
#include "screens/LoadingWidgetManager.h"
#include "screens/Popup.h"
#include "screens/PopupManager.h"
#include "screens/SpecialOfferPopup.h"
#include "screens/StarPopup.h"
#include "net/ucss/DownloadImageManager.h"

using namespace Ui;

namespace {

// The parts every popup view has: a shade over the screen, a box, a title, a body, the
// one-button area and the two-button area.
template <class T>
T* PopupView(GameObject* root, float boxHeight = 760) {
  // The view fills whatever parent it is put under, so a clone needs no placing of its own.
  root->AddComponent<RectTransform>()->StretchToParent();
  T* view = root->AddComponent<T>();
  Panel("Shade", root, 0, 0, 1080, 1920, kShade);
  // Opaque: whatever lies under a popup (the intro's title under the lost-connection popup, the
  // menu's texts) must not show through its box.
  Panel("Box", root, 0, 0, 900, boxHeight, kPopupBox);
  // Heights are measured from the box's edges, so a taller box spreads its parts. At the default
  // 760 the title is centred at 290 and the button areas at -270; at 900 they move to 360 and
  // -340.
  view->title = Label("Title", root, 0, boxHeight / 2 - 90, 800, 100, "", 56, kGold);
  view->title->bold = true;
  view->info = Label("Info", root, 0, 40, 800, 300, "", 44);
  view->okArea = Element("OkArea", root, 0, -boxHeight / 2 + 110, 800, 130);
  view->okAreaButton = MakeButton("Ok", view->okArea, 0, 0, 400, 120, "TAMAM");
  // The one-button and two-button areas occupy the same place and both start hidden. Code that
  // shows a popup has to switch on the one it wants, and switching on both would stack their
  // buttons.
  view->okArea->SetActive(false);
  view->okCancelArea = Element("OkCancelArea", root, 0, -boxHeight / 2 + 110, 800, 130);
  view->okCancelAreaOkButton = MakeButton("Ok", view->okCancelArea, -200, 0, 360, 120, "EVET");
  view->okCancelAreaCancelButton = MakeButton("Cancel", view->okCancelArea, 200, 0, 360, 120, "HAYIR", kButtonDark);
  view->okCancelArea->SetActive(false);
  return view;
}

}  // namespace

// Fills in an intro manager that must already exist, but creates the loading manager itself, on
// the loading screen's own root.
void SceneAssembly::BuildIntroAndLoading() {
  GameObject* introRoot = Screen("Intro", false);
  // _screens and _screensShown are filled in step: entry i of one belongs to entry i of the other.
  // A push to only one of them would shift the flags of every screen added later.
  _screens.push_back(introRoot);
  _screensShown.push_back(true);
  Panel("Background", introRoot, 0, 0, 1080, 1920, kPanel);
  Label("Title", introRoot, 0, 300, 900, 220, "ZARVENTO", 150, kGold)->bold = true;
  Label("Subtitle", introRoot, 0, 120, 900, 100, "Pişti", 80);
  Label("Connecting", introRoot, -20, -300, 600, 80, "Bağlanılıyor", 48);
  // The dots have a label of their own, so they can change without rewriting the word beside them.
  intro->dots = Label("Dots", introRoot, 230, -300, 120, 80, "", 48);
  intro->area = introRoot;

  GameObject* loadingRoot = Screen("Loading", false);
  _screens.push_back(loadingRoot);
  _screensShown.push_back(false);
  Panel("Shade", loadingRoot, 0, 0, 1080, 1920, kShade);
  loading = loadingRoot->AddComponent<LoadingWidgetManager>();
  loading->card = Panel("Card", loadingRoot, 0, 60, 200, 280, Color::white(), "Cards/1", false)->gameObject();
  loading->text = Label("Text", loadingRoot, 0, -160, 800, 90, LoadingWidgetManager::DEFAULT_TEXT, 56);
}

// Needs pm to exist, since every view built here ends up in one of its fields. A view that is
// built but not stored there can't be reached through the manager.
void SceneAssembly::BuildPopups() {
  _popupsRoot = Screen("Popups", false);
  _screens.push_back(_popupsRoot);
  _screensShown.push_back(true);
  pm->context = Fill("Layer", _popupsRoot);
  pm->forcePopup = Fill("Force", _popupsRoot);

  // These two use the shared parts alone. They are separate templates, so a change to one leaves
  // the other as it was.
  pm->_popup = PopupView<Popup>(Template("Popup"));
  pm->_buyChipsPopup = PopupView<Popup>(Template("BuyChipsPopup"));

  GameObject* friendRoot = Template("FriendPopup");
  // With a height of 900 the shared button areas are centred at -340, almost where Accept and
  // Reject stand at -330. The shared areas therefore have to stay hidden while this popup uses its
  // own pair.
  auto* friendView = PopupView<FriendPopup>(friendRoot, 900);
  friendView->pp = Panel("Picture", friendRoot, 0, 200, 200, 200, Color::white(), DownloadImageManager::kDefaultPicture);
  // This is the shared title label under a second name, not another label: text written through
  // either pointer shows in the same place.
  friendView->friendPopupTitle = friendView->title;
  friendView->friendPopupText = Label("Message", friendRoot, 0, -20, 800, 200, "", 40);
  friendView->friendPopupOkButton = MakeButton("Accept", friendRoot, -200, -330, 360, 120, "KABUL ET");
  friendView->friendPopupCancelButton = MakeButton("Reject", friendRoot, 200, -330, 360, 120, "REDDET", kButtonDark);
  // Captures nothing, so it stays valid however long the view or a copy of this function lives.
  friendView->getImage = [](const std::string& url, Image* image) { DownloadImageManager::GetImage(url, image); };
  pm->_friendPopup = friendView;

  GameObject* feedbackRoot = Template("FeedbackPopup");
  auto* feedback = PopupView<FeedbackPopup>(feedbackRoot, 1000);
  feedback->title->text = "ÖNERİ";
  // Overlaps the input field made next: the label is centred at 300 and 60 high, the field at 285
  // and 80 high. They are two forms of the same line, a known address or one to type in.
  feedback->feedbackEmail = Label("Email", feedbackRoot, 0, 300, 800, 60, "", 36);
  // Asked for when the account has none (no social sign-in).
  Image* emailField = Panel("EmailField", feedbackRoot, 0, 285, 800, 80, Color::white());
  feedback->feedbackEmailInput = emailField->gameObject()->AddComponent<InputField>();
  // The input field shows its text through this child label, which is 20 narrower than the field
  // so that the text keeps off the edges.
  feedback->feedbackEmailInput->textComponent = Label("Text", emailField->gameObject(), 0, 0, 780, 70, "", 36, Color::black());
  Label("EmailCaption", feedbackRoot, 0, 345, 800, 36, "E-posta adresin ve mesajın", kSmall, kMuted);
  Image* field = Panel("Message", feedbackRoot, 0, 20, 800, 420, Color::white());
  feedback->feedbackMessage = field->gameObject()->AddComponent<InputField>();
  feedback->feedbackMessage->textComponent = Label("Text", field->gameObject(), 0, 0, 780, 400, "", 36, Color::black());
  // At a height of 1000 the shared button areas are centred at -390 too, so this pair takes
  // exactly their place.
  feedback->cancelButton = MakeButton("Cancel", feedbackRoot, 200, -390, 360, 120, "VAZGEÇ", kButtonDark);
  feedback->sendButton = MakeButton("Send", feedbackRoot, -200, -390, 360, 120, "GÖNDER");
  pm->_feedbackPopup = feedback;

  GameObject* starRoot = Template("StarPopup");
  auto* stars = PopupView<StarPopup>(starRoot);
  stars->title->text = "BİZİ DEĞERLENDİR";
  stars->info->text = "Oyunu beğendin mi? Mağazada bizi değerlendir.";
  // The shared info text is 300 high around 40 and would run down across the stars. Moved to 175
  // and cut to 100 high it ends at 125, above the stars' top edge at 70.
  stars->info->gameObject()->transform().SetLocalPosition({0, 175, 0});
  stars->info->gameObject()->rectTransform()->sizeDelta = {800, 100};
  // Centres run -320, -160, 0, 160, 320, which leaves 20 between buttons 140 wide. They are pushed
  // from left to right, so list index 0 is the one-star button and index 4 the five-star one.
  for (int i = 1; i <= 5; ++i)
    stars->stars.push_back(MakeButton("Star" + std::to_string(i), starRoot, -320.0f + 160.0f * (i - 1), 0, 140, 140, "★", kButton, 80));
  // The view keeps the label's object, not its Text: the wording is fixed here and the line can be
  // shown or hidden as a whole.
  stars->prizeText = Label("Prize", starRoot, 0, -150, 800, 70, "5 yıldız ver, 1000 çip kazan!", 40, kGold)->gameObject();
  stars->closeButton = MakeButton("Close", starRoot, 380, 300, 100, 100, "X", kButtonDark);
  pm->fiveStarsPopup = stars;

  GameObject* facebookRoot = Template("FacebookPopup");
  auto* facebook = PopupView<FacebookPopup>(facebookRoot);
  facebook->title->text = "FACEBOOK";
  facebook->info->text = "Facebook ile bağlan, arkadaşlarınla oyna!";
  facebook->facebookButton = MakeButton("Connect", facebookRoot, 0, -200, 480, 130, "BAĞLAN");
  facebook->closeButton = MakeButton("Close", facebookRoot, 380, 300, 100, 100, "X", kButtonDark);
  pm->facebookPopup = facebook;

  // The special offer is a scene object too: a campaign shows it straight from the store offer.
  GameObject* offerRoot = GameObject::Create("SpecialOffer", _popupsRoot);
  // The box is 1200 high, so the close button goes to 520 instead of the 300 used in the 760
  // boxes, to stay near the top corner.
  auto* offer = PopupView<SpecialOfferPopup>(offerRoot, 1200);
  offer->title->text = "ÖZEL TEKLİF";
  offer->close = MakeButton("Close", offerRoot, 380, 520, 100, 100, "X", kButtonDark);
  // Every list gets one entry per pass, so index i means the same row in all of them. A new part
  // must be pushed on every pass, or the lists fall out of step. Rows are centred at 260, -30 and
  // -320, with 60 between them.
  for (int i = 0; i < 3; ++i) {
    GameObject* row = Element("Row" + std::to_string(i), offerRoot, 0, 260.0f - 290.0f * i, 820, 230);
    // A row holds two layouts on the same spot, one for more chips at a price and one for a lower
    // price on the same chips. Showing a row means switching on one of the two.
    GameObject* chipArea = Element("ChipDiscount", row, 0, 0, 820, 230);
    GameObject* priceArea = Element("PriceDiscount", row, 0, 0, 820, 230);
    offer->chipDiscountAreaList.push_back(chipArea);
    offer->priceDiscountAreaList.push_back(priceArea);
    // Each row is a card that takes the tap as its buy button does; the old amount or price is
    // struck through above the new one.
    offer->buyAreaList.push_back(MakeButton("BuyArea", chipArea, 0, 0, 800, 214, "", kButtonDark, 24));
    offer->discountChipOldList.push_back(Label("OldChip", chipArea, -250, 50, 300, 60, "", 32, kMuted));
    // The strike line repeats the position of the label it crosses; if the old amount moves, the
    // line has to move with it.
    Panel("Strike", chipArea, -250, 50, 170, 4, Color::red(), "", false);
    offer->discountChipNewList.push_back(Label("NewChip", chipArea, -250, -20, 300, 70, "", 44, kGold));
    offer->discountRatioList.push_back(Label("Ratio", chipArea, 0, 60, 200, 60, "", 36, Color::red()));
    offer->defaultPriceList.push_back(Label("Price", chipArea, 250, 50, 300, 60, "", 36));
    offer->buyButtonList.push_back(MakeButton("Buy", chipArea, 250, -40, 260, 90, "AL", kButton, 36));
    // The card-sized button is made before the texts and the small button, so that they lie on top
    // of it.
    offer->buyAreaPriceList.push_back(MakeButton("BuyAreaPrice", priceArea, 0, 0, 800, 214, "", kButtonDark, 24));
    offer->defaultChipList.push_back(Label("Chip", priceArea, -250, 0, 300, 70, "", 44, kGold));
    offer->discountPriceOldList.push_back(Label("OldPrice", priceArea, 250, 60, 300, 50, "", 32, kMuted));
    Panel("Strike", priceArea, 250, 60, 170, 4, Color::red(), "", false);
    offer->discountPriceNewList.push_back(Label("NewPrice", priceArea, 250, 10, 300, 60, "", 40));
    offer->buyPriceButtonList.push_back(MakeButton("BuyPrice", priceArea, 250, -60, 260, 80, "AL", kButton, 36));
    // Both layouts start hidden, so a row without an offer stays empty.
    chipArea->SetActive(false);
    priceArea->SetActive(false);
  }
  // Built directly in the scene, so it has to be hidden here or it would be on view from the
  // start.
  offerRoot->SetActive(false);
  pm->specialOfferPopup = offer;
}
