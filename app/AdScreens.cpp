// Advertising in the scene: the ad manager with its links, the menu's ad button, and the local
// ad network's views on their own canvas above the popups (the banner, the interstitial, the
// rewarded video with its close button).
#include "LocalAdScreen.h"
#include "SceneAssembly.h"
#include "Ui.h"
#include "economy/AdManager.h"
#include "economy/OpenAddAdManager.h"
#include "net/NetworkManager.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Text.h"
#include "platform/services/LocalAds.h"
#include "platform/services/LocalAppOpenAds.h"
#include "platform/services/PlatformServices.h"
#include "screens/PopupManager.h"
#include "screens/UIManager.h"
#include "table/LastChanceManager.h"

using namespace Ui;

void SceneAssembly::BuildAds() {
  adManager = GameObject::Create("AdManager", _controllers)->AddComponent<AdManager>();
  openAdManager = GameObject::Create("OpenAddAdManager", _controllers)->AddComponent<OpenAddAdManager>();

  // The menu's button for watching an ad for chips: shown while a video is ready and the day's
  // limit is not reached. It stands under the ad removal's button, clear of the friends button.
  Button* watch = MakeButton("AdButton", _menu, 400, 525, 240, 90, "", kButton, 28);
  Panel("Icon", watch->gameObject(), -88, 0, 46, 46, Color::white(), "UI/chip", false);
  Text* label = watch->gameObject()->Find("Label")->GetComponent<Text>();
  label->text = "ÇİP KAZAN";
  label->bold = true;
  label->gameObject()->transform().SetLocalPosition({22, 2, 0});
  label->gameObject()->rectTransform()->sizeDelta = {180, 60};
  watch->gameObject()->SetActive(false);
  adManager->adButton = watch;

  // The local ad network's views, above everything else.
  GameObject* root = Screen("Ads", false);
  _screens.push_back(root);
  _screensShown.push_back(true);
  auto* view = root->AddComponent<LocalAdScreen>();
  view->ads = dynamic_cast<LocalAds*>(&PlatformServices::Ads());

  // The banner: a strip at the foot of the screen that takes no taps.
  GameObject* banner = Element("Banner", root, 0, -920, 1080, 80);
  Panel("Strip", banner, 0, 0, 1080, 80, kPanelDark, "", false);
  Label("Text", banner, 0, 0, 1000, 50, "REKLAM · Zarvento Pişti", kSmall, kMuted);
  banner->SetActive(false);
  view->banner = banner;
  view->bannerFreeScreens = {_table, _gameEndRoot};

  GameObject* interstitial = Fill("Interstitial", root);
  Panel("Shade", interstitial, 0, 0, 1080, 1920, Color::black());
  Box("Box", interstitial, 0, 0, 900, 1200);
  Label("Title", interstitial, 0, 460, 800, 90, "REKLAM", kTitle, kGold)->bold = true;
  Icon("Picture", interstitial, 0, 60, 420, "store");
  Label("Text", interstitial, 0, -300, 800, 70, "Zarvento Pişti Mağaza", kHeading);
  MakeButton("Close", interstitial, 380, 520, 100, 100, "X", kButtonDark)->onClick.AddListener([view] { view->Close(); });
  interstitial->SetActive(false);
  view->interstitial = interstitial;

  GameObject* video = Fill("Video", root);
  Panel("Shade", video, 0, 0, 1080, 1920, Color::black());
  Box("Box", video, 0, 40, 900, 1300);
  Label("Title", video, 0, 560, 800, 90, "ÖDÜLLÜ REKLAM", kTitle, kGold)->bold = true;
  view->picture = Panel("Picture", video, 0, 130, 460, 460, Color::white(), "UI/chip", false);
  Label("Text", video, 0, -220, 800, 70, "Reklamı sonuna kadar izle, çip kazan!", kBody);
  view->countdown = Label("Countdown", video, 0, -330, 600, 70, "", kHeading, kGold);
  view->countdown->bold = true;
  Panel("Track", video, 0, -430, 760, 30, kButtonDark, "", false);
  view->progress = Panel("Progress", video, 0, -430, 760, 30, kButton, "", false);
  view->progressWidth = 760;
  MakeButton("Close", video, 380, 620, 100, 100, "X", kButtonDark)->onClick.AddListener([view] { view->Close(); });
  video->SetActive(false);
  view->video = video;

  // The app-open ad: a full-screen ad as the app comes up.
  view->appOpenAds = dynamic_cast<LocalAppOpenAds*>(&openAdManager->Service());
  GameObject* appOpen = Fill("AppOpen", root);
  Panel("Shade", appOpen, 0, 0, 1080, 1920, Color::black());
  Box("Box", appOpen, 0, 0, 900, 1300);
  Label("Title", appOpen, 0, 500, 800, 90, "REKLAM", kTitle, kGold)->bold = true;
  Panel("Picture", appOpen, 0, 80, 460, 460, Color::white(), "UI/star", false);
  Label("Text", appOpen, 0, -300, 800, 70, "Zarvento Pişti'ye hoş geldin!", kHeading);
  MakeButton("Close", appOpen, 380, 570, 100, 100, "X", kButtonDark)->onClick.AddListener([view] { view->CloseAppOpen(); });
  appOpen->SetActive(false);
  view->appOpen = appOpen;
}

void SceneAssembly::LinkAds() {
  nm->am = adManager;
  um->am = adManager;
  pm->am = adManager;
  lastChance->am = adManager;
  adManager->removeAdButton = um->removeAdButton;
  NetworkManager* network = nm;
  adManager->addChip = [network](const std::string& chip) { network->AddChip(chip); };
}
