/*
 * Sets up the object tree and links that popup tests start from. The base fixture prepares clean
 * process state first; then come the canvas, the popup templates, the scene's own offer view and
 * last the manager, whose object is switched on once its links are in place. Tests act on the
 * manager and read the outcome from its popupList through Top and OpenCount, from the calls the
 * fakes record, and from loadedPictures. Confirm and Cancel press the buttons of a popup the way a
 * player would.
 */
#pragma once
// The popup layer with every view template and a PopupManager linked to recording managers.
#include <memory>
#include <vector>

#include "Fakes.h"
#include "ScreensFixture.h"
#include "platform/scene/InputField.h"
#include "screens/FacebookPopup.h"
#include "screens/FeedbackPopup.h"
#include "screens/FriendPopup.h"
#include "screens/Popup.h"
#include "screens/PopupManager.h"
#include "screens/SpecialOfferPopup.h"
#include "screens/StarPopup.h"

// Test helpers live in their own namespace: other test folders have fakes of the same names.
namespace screens_test {

class PopupSceneFixture : public ScreensFixture {
 protected:
  using PopupType = Popup::PopupType;

  // The base SetUp has to come first: it opens the preferences and resets the log for this test.
  // The templates follow, because the manager's links further down are taken from their
  // components.
  void SetUp() override {
    ScreensFixture::SetUp();
    GameObject* root = Scene::CreateCanvas("Popups");
    context = Object("Layer", root);
    force = Object("Force", root);

    // The plain popup and the buy-chips popup share one component type and differ here only in
    // template name, so a test tells them apart by the template used.
    plain = Template<Popup>("Popup");
    buyChips = Template<Popup>("BuyChipsPopup");
    friendView = Template<FriendPopup>("FriendPopup");
    auto* f = friendView->GetComponent<FriendPopup>();
    f->friendPopupTitle = TextOn("FriendTitle", friendView.get());
    f->friendPopupText = TextOn("FriendText", friendView.get());
    f->pp = GameObject::Create("PP", friendView.get())->AddComponent<Image>();
    f->friendPopupOkButton = ButtonOn("Accept", friendView.get());
    f->friendPopupCancelButton = ButtonOn("Reject", friendView.get());
    // Stands in for picture loading: the address is recorded and becomes the sprite at once, so a
    // test can check which picture was asked for and where it went without waiting.
    f->getImage = [this](const std::string& url, Image* image) {
      loadedPictures.push_back(url);
      image->sprite = url;
    };
    feedbackView = Template<FeedbackPopup>("FeedbackPopup");
    auto* fb = feedbackView->GetComponent<FeedbackPopup>();
    fb->feedbackEmail = TextOn("Email", feedbackView.get());
    fb->feedbackMessage = GameObject::Create("Message", feedbackView.get())->AddComponent<InputField>();
    fb->cancelButton = ButtonOn("Cancel", feedbackView.get());
    fb->sendButton = ButtonOn("Send", feedbackView.get());
    starView = Template<StarPopup>("StarPopup");
    auto* s = starView->GetComponent<StarPopup>();
    for (int i = 1; i <= 5; ++i) s->stars.push_back(ButtonOn("Star" + std::to_string(i), starView.get()));
    s->closeButton = ButtonOn("Close", starView.get());
    s->prizeText = GameObject::Create("Prize", starView.get());
    facebookView = Template<FacebookPopup>("FacebookPopup");
    auto* fa = facebookView->GetComponent<FacebookPopup>();
    fa->facebookButton = ButtonOn("Connect", facebookView.get());
    fa->closeButton = ButtonOn("Close", facebookView.get());
    // The scene's special-offer view: the template of offer popups, and what an insufficient-chips
    // event activates during a campaign.
    GameObject* offerObject = Object("SpecialOffer", root, false);
    // Unlike the templates, this view is a real scene object under the canvas. It starts hidden,
    // so a test that finds it active knows that something opened it.
    auto* o = offerObject->AddComponent<SpecialOfferPopup>();
    sceneOffer = o;
    o->close = ButtonOn("Close", offerObject);
    // Three offer rows. The lists are parallel: index i in each of them belongs to row i, so an
    // element added to one list needs its partner in the others.
    for (int i = 0; i < 3; ++i) {
      GameObject* row = GameObject::Create("Row" + std::to_string(i), offerObject);
      o->buyButtonList.push_back(ButtonOn("Buy", row));
      o->buyAreaList.push_back(ButtonOn("BuyArea", row));
      o->buyPriceButtonList.push_back(ButtonOn("BuyPrice", row));
      o->buyAreaPriceList.push_back(ButtonOn("BuyAreaPrice", row));
      GameObject* chipArea = GameObject::Create("ChipDiscount", row);
      chipArea->SetActive(false);
      o->chipDiscountAreaList.push_back(chipArea);
      GameObject* priceArea = GameObject::Create("PriceDiscount", row);
      priceArea->SetActive(false);
      o->priceDiscountAreaList.push_back(priceArea);
      // One text per row goes into each of the seven lists. All are named "Text", so they can be
      // told apart only through the list that holds them.
      for (auto* list : {&o->defaultPriceList, &o->discountChipOldList, &o->discountChipNewList,
                         &o->discountPriceNewList, &o->discountPriceOldList, &o->defaultChipList,
                         &o->discountRatioList})
        list->push_back(TextOn("Text", row));
    }

    // The host is created inactive and activated as the last step of SetUp, so that whatever the
    // manager does on becoming active finds its links set.
    GameObject* host = Object("PopupManager", nullptr, false);
    pm = host->AddComponent<PopupManager>();
    pm->nm = &network;
    pm->mm = &messages;
    pm->fm = &friends;
    pm->pm = &purchases;
    pm->cm = &campaign;
    pm->am = &ads;
    pm->_popup = plain->GetComponent<Popup>();
    pm->_buyChipsPopup = buyChips->GetComponent<Popup>();
    pm->_friendPopup = friendView->GetComponent<FriendPopup>();
    pm->_feedbackPopup = feedbackView->GetComponent<FeedbackPopup>();
    pm->fiveStarsPopup = starView->GetComponent<StarPopup>();
    pm->facebookPopup = facebookView->GetComponent<FacebookPopup>();
    pm->specialOfferPopup = sceneOffer;
    pm->context = context;
    pm->forcePopup = force;
    host->SetActive(true);
  }

  // A template with the plain popup's parts: title, body, the one-button and two-button areas.
  template <class T>
  std::unique_ptr<GameObject> Template(const std::string& name) {
    // T must be Popup or derive from it, since the shared parts are filled in here. Both button
    // areas start hidden; opening a popup has to show the one it needs. The caller owns the
    // template.
    auto t = GameObject::CreateTemplate(name);
    T* p = t->AddComponent<T>();
    p->title = TextOn("Title", t.get());
    p->info = TextOn("Info", t.get());
    p->okArea = GameObject::Create("OkArea", t.get());
    p->okArea->SetActive(false);
    p->okAreaButton = ButtonOn("Ok", p->okArea);
    p->okCancelArea = GameObject::Create("OkCancelArea", t.get());
    p->okCancelArea->SetActive(false);
    p->okCancelAreaOkButton = ButtonOn("Ok", p->okCancelArea);
    p->okCancelAreaCancelButton = ButtonOn("Cancel", p->okCancelArea);
    return t;
  }

  // The last entry of popupList, or null when no popup is open; check for null before reading its
  // fields.
  Popup* Top() const { return pm->popupList.empty() ? nullptr : pm->popupList.back(); }
  int OpenCount() const { return static_cast<int>(pm->popupList.size()); }
  static bool TwoButtons(const Popup* p) { return p->okCancelArea->activeSelf(); }
  // The confirm button of a plain popup, whichever form it has.
  static void Confirm(Popup* p) {
    (p->okCancelArea->activeSelf() ? p->okCancelAreaOkButton : p->okAreaButton)->Click();
  }
  // Presses the two-button form's cancel button without looking at which area is shown; check
  // TwoButtons first when the form matters.
  static void Cancel(Popup* p) { p->okCancelAreaCancelButton->Click(); }

  GameObject* context = nullptr;
  GameObject* force = nullptr;
  // Owned by the fixture and released after TearDown, so the component pointers handed to the
  // manager stay valid for the whole test body.
  std::unique_ptr<GameObject> plain, buyChips, friendView, feedbackView, starView, facebookView;
  SpecialOfferPopup* sceneOffer = nullptr;
  PopupManager* pm = nullptr;
  // The manager holds the addresses of these fakes, so they are members rather than locals of
  // SetUp.
  FakeNetwork network;
  FakeMessageManager messages;
  FakeFriendManager friends;
  FakePurchaseManager purchases;
  FakeCampaignManager campaign;
  FakeAdManager ads;
  std::vector<std::string> loadedPictures;
};

}  // namespace screens_test
