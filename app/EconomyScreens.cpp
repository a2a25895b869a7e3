// The economy's screens and managers: the daily bonus wheel, the prize wheel (Çarkıfelek) with
// the player's strip, the first-run panels (terms and privacy, the profile-viewer introduction),
// the special offer's countdown, and the menu's buttons that lead to them.
#include <cmath>

#include "EconomyNetwork.h"
#include "SceneAssembly.h"
#include "Ui.h"
#include "economy/CampaignManager.h"
#include "economy/CarkifelekManager.h"
#include "economy/CarkifelekProfileManager.h"
#include "economy/DailyBonusManager.h"
#include "economy/FTManager.h"
#include "core/events/OpenBuyChipsScreen.h"
#include "net/NetworkManager.h"
#include "platform/bus/EventBus.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Text.h"
#include "screens/PopupManager.h"
#include "screens/UIManager.h"

using namespace Ui;

namespace {

// Gives each manager an object of its own under the controllers and returns the component, which
// the assembly keeps to fill in its links later.
template <class T>
T* Manager(GameObject* controllers, const std::string& name) {
  return GameObject::Create(name, controllers)->AddComponent<T>();
}

// Replaces the scale on all three axes. A scale of 0 makes a part invisible while its object stays
// active, unlike SetActive(false); the screens below use both ways to hide things.
void Scale(GameObject* object, float scale) { object->transform().SetLocalScale({scale, scale, scale}); }

// Relies on the button having a child called "Label" that carries a Text; neither lookup is
// checked for null.
Text* LabelOf(Button* button) { return button->gameObject()->Find("Label")->GetComponent<Text>(); }

// Twelve slice texts on a turning wheel: slice k's middle is under the pin (at the top) when the
// wheel is turned to 345 + 30 k degrees, so it sits at 105 − 30 k degrees on the wheel, its
// text reading outwards along the radius.
std::vector<Text*> Slices(GameObject* wheel, float radius, int fontSize) {
  std::vector<Text*> slices;
  for (int k = 0; k < 12; ++k) {
    // Slice 0 sits at 105 degrees, and turning the wheel by 345 brings it to 450, which is 90, the
    // top. Slice 3 sits at 15 and needs 345 + 90 = 435 for the same place. The order of the list
    // therefore fixes which turn shows which prize.
    const float degrees = 105.0f - 30.0f * static_cast<float>(k);
    const float radians = degrees * 3.14159265f / 180.0f;
    Text* slice = Label("Slice" + std::to_string(k), wheel, radius * std::cos(radians), radius * std::sin(radians), 230, 70,
                        "", fontSize, kText);
    slice->bold = true;
    // The text's upward direction points away from the hub. Slice 0 is tilted by 15 degrees, which
    // the wheel's 345 completes to a full turn, so the slice under the pin reads upright.
    slice->gameObject()->transform().SetLocalEulerAngles({0, 0, degrees - 90.0f});
    slices.push_back(slice);
  }
  return slices;
}

}  // namespace

void SceneAssembly::CreateEconomyManagers() {
  // Before the popup catalogue: the wheel presents a granted daily bonus before the catalogue's
  // plain popup would (both react to the same record update; the first one claims it).
  dailyBonus = Manager<DailyBonusManager>(_controllers, "DailyBonusManager");
  carkifelek = Manager<CarkifelekManager>(_controllers, "CarkifelekManager");
  campaign = Manager<CampaignManager>(_controllers, "CampaignManager");
  ftm = Manager<FTManager>(_controllers, "FTManager");
}

// Builds the daily bonus, prize wheel and first-run screens, then the menu buttons leading to
// them, and stores each part in the manager that drives it. The managers from
// CreateEconomyManagers, `nm` and `_menu` must exist already, since they are used here directly.
// LinkEconomy comes afterwards, as it needs the network adapter and the profile strip made here.
void SceneAssembly::BuildEconomy() {
  // The assembly owns the adapter, and LinkEconomy hands out plain pointers to it, so it has to
  // live as long as the managers that hold them.
  _economyNetwork = std::make_unique<EconomyNetwork>(nm);

  // --- the daily bonus ------------------------------------------------------------------------
  GameObject* bonusRoot = Screen("DailyBonus", false);
  // `_screens` and `_screensShown` run in parallel: each root is pushed together with the same
  // flag that Screen was given, and skipping one push would shift the flags of every later screen.
  _screens.push_back(bonusRoot);
  _screensShown.push_back(false);
  DailyBonusManager* d = dailyBonus;
  d->area = bonusRoot;
  Panel("Shade", bonusRoot, 0, 0, 1080, 1920, kShade);
  Backdrop("Background", bonusRoot);
  Text* topTitle = Label("TopTitle", bonusRoot, 0, 800, 900, 110, "GÜNLÜK BONUS", kDisplay, kGold);
  topTitle->bold = true;
  d->topTitle = topTitle->gameObject();
  Scale(d->topTitle, 0);
  Text* title = Label("Title", bonusRoot, 0, 360, 900, 100, "TEBRİKLER!", kTitle, kGold);
  title->bold = true;
  d->title = title->gameObject();
  // Only the width starts at 0, so the title can unfold sideways at its full height, while the top
  // title above starts at 0 on all axes.
  d->title->transform().SetLocalScale({0, 1, 1});
  d->light = Panel("Light", bonusRoot, 0, 60, 940, 940, kGold.WithAlpha(0.3f), "UI/round", false)->gameObject();
  d->circleArea = Element("Circle", bonusRoot, 0, 60, 860, 860);
  // The scale applies to the wheel, the pin and the prize box together, so the 820 wheel measures
  // 738 on the screen for now.
  Scale(d->circleArea, 0.9f);
  d->innerArea = Panel("Wheel", d->circleArea, 0, 0, 820, 820, Color::white(), "Wheels/daily", false)->gameObject();
  // The slices are children of the wheel image and turn with it. The pin and the prize box hang on
  // the circle around it instead, so they stay still when the image is rotated.
  d->prizeList = Slices(d->innerArea, 300, kHeading);
  // The pin spans y 360 to 500 and the wheel's edge is at 410, so its lower 50 units overlap the
  // slices.
  d->pin = Panel("Pin", d->circleArea, 0, 430, 100, 140, Color::white(), "Wheels/pin", false)->gameObject();
  d->prizeArea = Box("PrizeArea", d->circleArea, 0, 0, 420, 220, false)->gameObject();
  Label("Caption", d->prizeArea, 0, 55, 380, 60, "KAZANDIĞIN", kCaption, kMuted);
  d->prizeAreaText = Label("Prize", d->prizeArea, 0, -25, 380, 110, "", kDisplay, kGold);
  d->prizeAreaText->bold = true;
  Scale(d->prizeArea, 0);
  // Left active at scale 0, so it has to be scaled up before the player can see it.
  d->spin = MakeButton("Spin", bonusRoot, 0, 60, 300, 180, "ÇEVİR", kButton, kTitle);
  Scale(d->spin->gameObject(), 0);
  // The collect buttons drop 700 into place when the wheel has stopped.
  d->claim = MakeButton("Claim", bonusRoot, -230, -720 + 700, 420, 170, "TOPLA", kButton, kHeading);
  // Moves the caption up from the button's middle to leave room for the amount at -40.
  LabelOf(d->claim)->gameObject()->transform().SetLocalPosition({0, 30, 0});
  d->collectText = Label("Amount", d->claim->gameObject(), 0, -40, 380, 60, "", kBody, Color::FromBytes(74, 42, 4));
  d->collectText->bold = true;
  d->claim->gameObject()->SetActive(false);
  d->adClaim = MakeButton("AdClaim", bonusRoot, 230, -720 + 700, 420, 170, "İZLE VE TOPLA", kButtonDark, kBody);
  LabelOf(d->adClaim)->gameObject()->transform().SetLocalPosition({0, 30, 0});
  d->adCollectText = Label("Amount", d->adClaim->gameObject(), 0, -40, 380, 60, "", kBody, kGold);
  d->adCollectText->bold = true;
  d->adClaim->gameObject()->SetActive(false);
  // The two instruments mirror each other at x -390 and 390 and wait at scale 0.
  d->enstrument1 = Panel("Instrument1", bonusRoot, -390, -470, 260, 260, Color::white(), "Figures/instrument1", false)->gameObject();
  d->enstrument2 = Panel("Instrument2", bonusRoot, 390, -470, 260, 260, Color::white(), "Figures/instrument2", false)->gameObject();
  Scale(d->enstrument1, 0);
  Scale(d->enstrument2, 0);
  d->confetti1 = Panel("Confetti1", bonusRoot, -280, 420, 520, 520, Color::white(), "Effects/confetti", false)->gameObject();
  d->confetti2 = Panel("Confetti2", bonusRoot, 280, 420, 520, 520, Color::white(), "Effects/confetti", false)->gameObject();
  d->confetti3 = Panel("Confetti3", bonusRoot, 0, 60, 900, 900, Color::white(), "Effects/confetti", false)->gameObject();
  for (GameObject* confetti : {d->confetti1, d->confetti2, d->confetti3}) confetti->SetActive(false);
  // The side bursts need both activation and scaling up before they show; the third, over the
  // wheel, keeps its full scale and needs only activation.
  Scale(d->confetti1, 0);
  Scale(d->confetti2, 0);

  // --- the prize wheel ------------------------------------------------------------------------
  GameObject* wheelRoot = Screen("Carkifelek", false);
  _screens.push_back(wheelRoot);
  _screensShown.push_back(false);
  CarkifelekManager* c = carkifelek;
  c->area = wheelRoot;
  Backdrop("Background", wheelRoot);
  Label("Title", wheelRoot, 0, 840, 900, 110, "ÇARKIFELEK", kDisplay, kGold)->bold = true;
  GameObject* strip = Element("Profile", wheelRoot, 0, 640, 1000, 200);
  Panel("Plate", strip, 0, 0, 1000, 200, Color::white(), "UI/plate");
  // Unlike the other managers, this one lives on the strip it fills and is created only here, so
  // `carkifelekProfile` must not be used before this point.
  carkifelekProfile = strip->AddComponent<CarkifelekProfileManager>();
  CarkifelekProfileManager* p = carkifelekProfile;
  Panel("PictureFrame", strip, -400, 0, 164, 164, Color::white(), "UI/button", false);
  p->pp = Panel("Picture", strip, -400, 0, 140, 140, Color::white(), "PP/defaultpp");
  // The boxes are placed by their centres: this one is 460 wide at -60, so its left-aligned text
  // starts at -290, level with the chip icon's left edge at -288. The chip amount below starts at
  // -20 - 190 = -210, just right of the icon.
  p->username = Label("Name", strip, -60, 40, 460, 70, "", kHeading);
  p->username->alignment = TextAlignment::MiddleLeft;
  p->username->bold = true;
  Panel("ChipIcon", strip, -260, -40, 56, 56, Color::white(), "UI/chip", false);
  p->chips = Label("Chips", strip, -20, -40, 380, 60, "", kBody, kGold);
  p->chips->alignment = TextAlignment::MiddleLeft;
  p->chips->bold = true;
  // The win and loss labels share one spot at the strip's right end, so only one of them should be
  // active at a time; both start hidden.
  p->winPrize = Label("Win", strip, 330, 0, 300, 70, "", kHeading, Color::FromBytes(92, 220, 120));
  p->lostPrize = Label("Lost", strip, 330, 0, 300, 70, "", kHeading, Color::FromBytes(236, 60, 60));
  p->winPrize->bold = p->lostPrize->bold = true;
  p->winPrize->gameObject()->SetActive(false);
  p->lostPrize->gameObject()->SetActive(false);
  c->_profileManager = p;
  GameObject* wheel = Element("Circle", wheelRoot, 0, 0, 860, 860);
  // Index 1 moves the light ahead of the wheel's circle among the siblings, although it is created
  // after it. The daily bonus screen gets the same order by creating its light first.
  Panel("Light", wheelRoot, 0, 0, 940, 940, kGold.WithAlpha(0.3f), "UI/round", false)->gameObject()->transform().SetSiblingIndex(1);
  c->innerArea = Panel("Wheel", wheel, 0, 0, 820, 820, Color::white(), "Wheels/carkifelek", false)->gameObject();
  c->prizeList = Slices(c->innerArea, 300, kBody);
  c->pin = Panel("Pin", wheel, 0, 430, 100, 140, Color::white(), "Wheels/pin", false)->gameObject();
  // Above the hub, where the spin button that comes back after a spin leaves it in sight.
  c->prizeArea = Box("PrizeArea", wheel, 0, 215, 380, 150, false)->gameObject();
  c->prizeAreaText = Label("Prize", c->prizeArea, 0, 0, 350, 110, "", kDisplay, kGold);
  c->prizeAreaText->bold = true;
  Scale(c->prizeArea, 0);
  // The button reaches up to y 75 and the prize box starts at 215 - 75 = 140, so the two do not
  // touch.
  c->spin = MakeButton("Spin", wheelRoot, 0, 0, 240, 150, "ÇEVİR", kButton, kHeading);
  GameObject* stake = Element("Stake", wheelRoot, 0, -560, 900, 140);
  Label("Caption", stake, 0, 70, 400, 50, "GİRİŞ", kSmall, kMuted);
  c->leftButton = MakeButton("Left", stake, -300, -10, 130, 120, "<", kButtonDark, 64);
  c->feeText = Label("Fee", stake, 0, -10, 360, 90, "", kTitle, kGold);
  c->feeText->bold = true;
  c->rightButton = MakeButton("Right", stake, 300, -10, 130, 120, ">", kButtonDark, 64);
  c->close = MakeButton("Close", wheelRoot, 0, -780, 420, 130, "KAPAT", kButtonDark, kHeading);
  c->confetti1 = Panel("Confetti1", wheelRoot, -280, 360, 520, 520, Color::white(), "Effects/confetti", false)->gameObject();
  c->confetti2 = Panel("Confetti2", wheelRoot, 280, 360, 520, 520, Color::white(), "Effects/confetti", false)->gameObject();
  c->confetti3 = Panel("Confetti3", wheelRoot, 0, 0, 900, 900, Color::white(), "Effects/confetti", false)->gameObject();
  // Here all three bursts keep their full scale, so activating them is enough to show them.
  for (GameObject* confetti : {c->confetti1, c->confetti2, c->confetti3}) confetti->SetActive(false);
  // The stakes the manager works with, in ascending order; the fee label above is left empty here
  // and gets its text elsewhere.
  c->_fee = {100, 500, 1000, 5000, 10000, 50000};

  // --- the first run --------------------------------------------------------------------------
  GameObject* firstRun = Screen("FirstRun", true);
  // The root is registered as shown while both panels inside it start inactive, so nothing appears
  // until one of them is activated.
  _screens.push_back(firstRun);
  _screensShown.push_back(true);
  GameObject* terms = Fill("Terms", firstRun);
  Panel("Shade", terms, 0, 0, 1080, 1920, kShade);
  Box("Box", terms, 0, 0, 920, 900);
  Label("Title", terms, 0, 330, 820, 90, "HOŞ GELDİN!", kTitle, kGold)->bold = true;
  Label("Text", terms, 0, 90, 800, 300,
        "Oynamaya devam ederek Kullanım Koşulları ve Gizlilik Politikası'nı kabul etmiş olursun.", kBody);
  ftm->tosPpUrl = MakeButton("Link", terms, 0, -130, 620, 110, "KOŞULLARI OKU", kButtonDark, kBody);
  ftm->tosPpAccept = MakeButton("Accept", terms, 0, -300, 480, 140, "KABUL EDİYORUM", kButton, kHeading);
  terms->SetActive(false);
  ftm->topPpArea = terms;
  // Built like the terms panel, with its own shade and box under the same root, so either can be
  // shown without the other.
  GameObject* intro = Fill("ViewerIntro", firstRun);
  Panel("Shade", intro, 0, 0, 1080, 1920, kShade);
  Box("Box", intro, 0, 0, 920, 820);
  Label("Title", intro, 0, 290, 820, 90, "PROFİLİN HAZIR", kTitle, kGold)->bold = true;
  Label("Text", intro, 0, 80, 800, 240, "Oyunlarının sonuçlarını ve çiplerini profilinde görebilirsin. Hemen bir göz at!",
        kBody);
  ftm->openProfile = MakeButton("Open", intro, 0, -150, 480, 140, "PROFİLE GİT", kButton, kHeading);
  ftm->closeIntro = MakeButton("Close", intro, 0, -300, 360, 110, "KAPAT", kButtonDark, kBody);
  intro->SetActive(false);
  ftm->ftueArea = intro;

  // --- the menu's ways in: beside the room's prize panel, clear of the carousel's neighbours ---
  Button* wheelButton = MakeButton("WheelButton", _menu, -435, -100, 190, 130, "ÇARK", kButtonDark, kCaption);
  // The lambda reads `carkifelek` through the assembly when the button is tapped, so the assembly
  // must outlive the menu.
  wheelButton->onClick.AddListener([this] { carkifelek->Show(); });
  d->collectNext = MakeButton("DailyBonusButton", _menu, 435, -100, 190, 130, "", kButtonDark, kCaption);
  // The button's own caption doubles as the countdown text, which is why it is built empty.
  d->nextDailyBonusTime = LabelOf(d->collectNext);
  // The running offer's countdown; it leads to the store.
  Button* offerTime = MakeButton("OfferTime", _menu, 435, -262, 190, 100, "", kButton, kCaption);
  // Posting an event keeps the menu from needing a pointer to the store screen.
  offerTime->onClick.AddListener([] { EventBus::Instance().Post(OpenBuyChipsScreen()); });
  campaign->specialOfferTime = LabelOf(offerTime);
  // The area is the whole button, so hiding it removes the countdown and the way to the store
  // together.
  campaign->specialOfferTimeArea = offerTime->gameObject();
  offerTime->gameObject()->SetActive(false);
}

// Joins the managers to the rest of the client once everything is built. Values such as `nm->am`,
// `um->getImage`, `um->pm` and `pm->specialOfferPopup` are read at this moment, so they must be
// set before the call; a later change to them is not followed up here.
void SceneAssembly::LinkEconomy() {
  nm->dbm = dailyBonus;
  nm->ftm = ftm;
  nm->cm = campaign;
  pm->cm = campaign;
  // Both wheels share the one adapter, so their server calls end up in the same NetworkManager.
  dailyBonus->nm = _economyNetwork.get();
  dailyBonus->am = nm->am;
  carkifelek->nm = _economyNetwork.get();
  carkifelekProfile->getImage = um->getImage;
  campaign->pm = um->pm;
  campaign->offerView = pm->specialOfferPopup;
  // In contrast to the links above, `um` is looked up at each call, not now.
  ftm->sendSpecialOffer = [this] { um->SendSpecialOffer(); };
}
