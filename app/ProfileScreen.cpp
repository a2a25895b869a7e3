// The profile screen (a player's record, the own profile's viewers behind a blur), the
// leaderboard screen with its three tabs, the menu's profile area, leaderboard and social
// sign-in buttons, and the links of the profile, leaderboard and social sign-in managers.
#include <memory>

#include "LeaderboardRank.h"
#include "SceneAssembly.h"
#include "SocialSignInPage.h"
#include "Ui.h"
#include "net/NetworkManager.h"
#include "platform/render/ImageMaterial.h"
#include "platform/render/Material.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/InputField.h"
#include "platform/services/LocalSocialNetwork.h"
#include "platform/services/PlatformServices.h"
#include "platform/settings/Application.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Text.h"
#include "screens/AlignToTop.h"
#include "screens/UIBlur.h"
#include "screens/UIManager.h"
#include "social/FacebookManager.h"
#include "social/LeaderboardManager.h"
#include "social/LeaderboardUser.h"
#include "social/ProfileAreaManager.h"
#include "social/ProfileManager.h"
#include "social/ViewerItemModel.h"
#include "table/GameManager.h"

using namespace Ui;

namespace {

// The material the viewers' cover samples the blurred frame from (UIBlur fills it).
Material& ViewerBlurMaterial() {
  // One instance, made on the first call and kept until the program ends, so the pointers handed
  // to the blur and to the cover stay valid. Both must point to this same object, as it is what
  // carries the picture from one to the other.
  static Material material;
  return material;
}

// The screen's title bar, kept below the notch.
GameObject* Header(GameObject* root, const std::string& title) {
  // The header is returned so that callers can hang their back button on it; as a child, the
  // button moves with the bar when the bar is shifted down.
  GameObject* header = Element("Header", root, 0, 860, 1080, 200);
  Panel("Shade", header, 0, 0, 1100, 220, Color::white(), "UI/plate", false);
  Label("Title", header, 0, 0, 600, 90, title, kTitle, kGold)->bold = true;
  header->AddComponent<AlignToTop>();
  return header;
}

// Puts a small caption above an empty value and returns only the value, for the manager to fill.
// The caption's object takes the name plus "Caption", so "Wins" also makes "WinsCaption".
Text* Figure(GameObject* parent, const std::string& name, float x, const std::string& caption) {
  Label(name + "Caption", parent, x, 40, 300, 50, caption, kSmall, kMuted);
  Text* value = Label(name, parent, x, -20, 300, 70, "", kHeading);
  value->bold = true;
  return value;
}

// The component gets its own object under the controllers instead of sitting on the screen it
// runs, so hiding that screen doesn't switch its manager off.
template <class T>
T* Manager(GameObject* controllers, const std::string& name) {
  return GameObject::Create(name, controllers)->AddComponent<T>();
}

}  // namespace

// Must run after BuildMenu, because it looks up TopBar and Foot under _menu and uses them
// unchecked. It also needs gm, um and nm to be set. Within the method the profile comes first,
// since the menu's profile area reuses its request function.
void SceneAssembly::BuildProfileAndLeaderboard() {
  // --- the profile screen -------------------------------------------------------------------
  GameObject* root = Screen("Profile", false);
  Backdrop("Background", root);
  // The scene's blur: every frame the profile is shown, the viewers' cover gets a blurred copy.
  auto* blurEffect = root->AddComponent<UIBlur>();
  blurEffect->kernelSize = BlurKernelSize::Medium;
  blurEffect->downsample = 2;
  blurEffect->iterations = 3;
  // The writing end of the link; the cover's ImageMaterial further down is the reading end.
  blurEffect->UIMaterial = &ViewerBlurMaterial();
  profile = Manager<ProfileManager>(_controllers, "ProfileManager");
  profile->area = root;
  GameObject* header = Header(root, "PROFİL");
  profile->back = MakeButton("Back", header, -400, 0, 200, 110, "GERİ", kButtonDark, kCaption);

  GameObject* card = Element("Card", root, 0, 380, 1000, 760);
  Box("Box", card, 0, 0, 1000, 760);
  // The frame is 304 and the picture 280, which leaves a border of about 12 on each side.
  Panel("PictureFrame", card, 0, 200, 304, 304, Color::white(), "UI/button", false);
  profile->pp = Panel("Picture", card, 0, 202, 280, 280, Color::white(), "PP/defaultpp");
  profile->username = Label("Name", card, 0, 0, 900, 80, "", kTitle);
  profile->username->bold = true;
  Panel("ChipIcon", card, -150, -90, 64, 64, Color::white(), "UI/chip", false);
  profile->chip = Label("Chips", card, 40, -90, 340, 70, "", kHeading, kGold);
  profile->chip->bold = true;
  GameObject* figures = Element("Figures", card, 0, -240, 960, 140);
  // Captions and values are 300 wide, so centres 310 apart keep neighbouring figures from
  // touching.
  profile->winCount = Figure(figures, "Wins", -310, "KAZANDIĞI");
  profile->loseCount = Figure(figures, "Losses", 0, "KAYBETTİĞİ");
  profile->totalCount = Figure(figures, "Total", 310, "TOPLAM OYUN");

  profile->addFriend = MakeButton("AddFriend", root, 0, -80, 560, 130, "ARKADAŞ EKLE", kButton, kHeading);
  profile->deleteFriend = MakeButton("DeleteFriend", root, 0, -80, 560, 130, "ARKADAŞLIKTAN ÇIKAR", kButtonDark, kBody);
  // Both friend buttons stand on the same spot and start hidden. Which one fits depends on the
  // player being viewed, so neither may show before that is known.
  profile->addFriend->gameObject()->SetActive(false);
  profile->deleteFriend->gameObject()->SetActive(false);

  // The own profile's viewers, newest first, under a cover that shows them blurred.
  GameObject* viewers = Element("Viewers", root, 0, -560, 1000, 760);
  profile->whoViewProfileArea = viewers;
  Box("Box", viewers, 0, 0, 1000, 760);
  Label("Title", viewers, 0, 320, 900, 70, "PROFİLİNE BAKANLAR", kHeading, kGold)->bold = true;
  // The area is one row high and sits just under the title.
  GameObject* scroll = Element("List", viewers, 0, 200, 940, 150);
  profile->viewerScroll = scroll;
  profile->noViewerText =
      Label("NoViewers", viewers, 0, 0, 900, 80, "Henüz profiline bakan olmadı.", kBody, kMuted)->gameObject();
  GameObject* row = Template("ViewerRow");
  row->AddComponent<RectTransform>()->sizeDelta = {940, 136};
  auto* item = row->AddComponent<ViewerItemModel>();
  item->button = MakeButton("Button", row, 0, 0, 940, 136, "", kPanelDark);
  // The row has its own name and time labels, so the button's built-in one is switched off.
  item->button->gameObject()->Find("Label")->SetActive(false);
  Panel("Frame", row, -390, 0, 112, 112, Color::white(), "UI/button", false);
  item->pp = Panel("Picture", row, -390, 0, 96, 96, Color::white(), "PP/defaultpp", false);
  item->username = Label("Name", row, -20, 22, 560, 60, "", kBody);
  item->username->alignment = TextAlignment::MiddleLeft;
  item->username->bold = true;
  item->time = Label("Time", row, -20, -34, 560, 50, "", kCaption, kMuted);
  item->time->alignment = TextAlignment::MiddleLeft;
  profile->viewerItem = row;
  // The step from one row to the next: a card 136 high and a gap of 14. Change it together with
  // the row template's height.
  profile->viewerRowHeight = 150;

  // Centred at -40 and 640 high, the cover reaches from 280 down to -360. That hides the whole
  // list, whose top is at 275, and leaves the title above it readable.
  Image* cover = Panel("Blur", viewers, 0, -40, 980, 640, Color::white());
  cover->gameObject()->AddComponent<ImageMaterial>()->material = &ViewerBlurMaterial();
  profile->blur = cover->gameObject();
  // The hint and the buttons below are children of the cover, so hiding the cover through
  // profile->blur removes them all together.
  Label("Hint", cover->gameObject(), 0, 150, 900, 70, "Profiline kimlerin baktığını gör!", kBody)->bold = true;
  profile->watchForViewer =
      MakeButton("WatchForViewer", cover->gameObject(), 0, -20, 560, 130, "VİDEO İZLE VE GÖR", kButton, kBody);
  profile->forViewer = MakeButton("ForViewer", cover->gameObject(), 0, -180, 560, 130, "ÜCRETSİZ BAK", kButtonDark, kBody);
  // Only the video button is on view at first; the free look and the first-look line wait until
  // they are switched on.
  profile->forViewer->gameObject()->SetActive(false);
  profile->ftueViewer =
      Label("FtueViewer", cover->gameObject(), 0, 250, 900, 60, "İlk bakışın bizden!", kCaption, kGold)->gameObject();
  profile->ftueViewer->SetActive(false);

  // The function captures the assembly and reads nm at each call, so it follows a later change of
  // nm. In return the assembly must outlive the profile manager; the same holds for the other
  // functions set in this method that capture this.
  profile->requestProfile = [this](const std::string& uid) { nm->ProfileInfoRequest(uid); };
  // Without a game socket the request is dropped: nothing is queued and the caller isn't told.
  profile->sendFriendRequest = [this](const std::vector<std::string>& ids) {
    if (auto socket = nm->GameSocket()) socket->AddFriends(ids);
  };
  profile->removeFriend = [this](const std::vector<std::string>& ids) {
    if (auto socket = nm->GameSocket()) socket->DeleteFriends(ids);
  };
  gm->prom = profile;

  // --- the leaderboard screen ---------------------------------------------------------------
  GameObject* board = Screen("Leaderboard", false);
  Backdrop("Background", board);
  leaderboard = Manager<LeaderboardManager>(_controllers, "LeaderboardManager");
  leaderboard->area = board;
  GameObject* boardHeader = Header(board, "SIRALAMA");
  leaderboard->back = MakeButton("Back", boardHeader, -400, 0, 200, 110, "GERİ", kButtonDark, kCaption);
  GameObject* tabs = Element("Tabs", board, 0, 660, 1040, 140);
  // Tabs 320 wide at a spacing of 340 leave a gap of 20.
  leaderboard->allTime = MakeButton("AllTime", tabs, -340, 0, 320, 120, "TÜM ZAMANLAR", kButtonDark, kCaption);
  leaderboard->weekly = MakeButton("Weekly", tabs, 0, 0, 320, 120, "BU HAFTA", kButtonDark, kCaption);
  leaderboard->daily = MakeButton("Daily", tabs, 340, 0, 320, 120, "BUGÜN", kButtonDark, kCaption);
  GameObject* rows = Element("Rows", board, 0, -120, 1040, 1400);
  Box("Box", rows, 0, 0, 1040, 1400);
  // 25 rows of 54: rank, picture, name and score.
  for (int i = 0; i < LeaderboardManager::kRows; ++i) {
    // Centres step down by 54 from 650: row 0 is at 650, row 1 at 596 and row 24 at -646. With
    // half a row more the last one ends at -673, inside the box's edge at -700.
    GameObject* r = Element("Row" + std::to_string(i), rows, 0, 650 - 54.0f * i, 1000, 54);
    auto* user = r->AddComponent<LeaderboardUser>();
    // Every other row on a faint stripe, so a name lines up with its score across the board.
    if (i % 2 == 0) Panel("Stripe", r, 0, 0, 1000, 52, Color::white().WithAlpha(0.05f), "", false);
    auto* rank = r->AddComponent<LeaderboardRank>();
    // The number belongs to the row, not to a player: row 0 reads 1 whoever fills it. Entries must
    // therefore be put in already sorted.
    rank->rank = Label("Rank", r, -450, 0, 80, 50, std::to_string(i + 1), kSmall, kGold);
    rank->rank->bold = true;
    user->profile = Panel("Picture", r, -370, 0, 48, 48, Color::white(), "PP/defaultpp", false);
    user->nameUI = Label("Name", r, -60, 0, 540, 50, "", kCaption);
    user->nameUI->alignment = TextAlignment::MiddleLeft;
    user->chipUI = Label("Chips", r, 370, 0, 240, 50, "", kCaption, kGold);
    user->chipUI->alignment = TextAlignment::MiddleRight;
    // Both components hold the same name label, so what LeaderboardUser writes there is also what
    // LeaderboardRank sees.
    rank->name = user->nameUI;
    // Pushed from the top down, so index i in Users is the row that shows rank i + 1.
    leaderboard->Users.push_back(user);
  }
  // The callback is moved into exactly one request. An id that is neither weekly nor daily falls
  // through to the all-time board, so a new tab needs its own branch here.
  leaderboard->requestLeaderboard = [this](const std::string& id, LeaderboardManager::Callback done) {
    if (id == LeaderboardManager::kWeeklyId) nm->GetWeeklyLeaderboard(std::move(done));
    else if (id == LeaderboardManager::kDailyId) nm->GetDailyLeaderboard(std::move(done));
    else nm->GetLeaderboard(std::move(done));
  };
  // Closing goes back through um, as opening does from the menu button below, so the screen flow
  // learns of both.
  leaderboard->onClosed = [this] { um->HideTop25Area(); };
  um->top25Area = leaderboard;

  // --- the menu: profile area, leaderboard and social sign-in buttons ------------------------
  GameObject* top = _menu->Find("TopBar");
  profileArea = Manager<ProfileAreaManager>(_controllers, "ProfileAreaManager");
  // An invisible tap area over the player's picture: 190 square at the same centre as the 184
  // frame that BuildMenu drew.
  profileArea->bg = MakeButton("ProfileButton", top, -430, 0, 190, 190, "", Color::FromBytes(0, 0, 0, 1));
  profileArea->bg->gameObject()->Find("Label")->SetActive(false);
  // Sets the image to fully transparent, so that the picture underneath shows unchanged.
  profileArea->bg->gameObject()->GetComponent<Image>()->color = Color::FromBytes(0, 0, 0, 0);
  // Copies the function assigned to the profile above; placed before that assignment, it would
  // copy an empty one.
  profileArea->requestProfile = profile->requestProfile;
  GameObject* foot = _menu->Find("Foot");
  Button* top25 = MakeButton("LeaderboardButton", foot, -400, 0, 220, 130, "", kButtonDark, kSmall);
  Icon("Icon", top25->gameObject(), 0, 16, 72, "leaderboard");
  Text* top25Label = top25->gameObject()->Find("Label")->GetComponent<Text>();
  top25Label->text = "SIRALAMA";
  // The label moves below the icon. The icon, 72 high around 16, ends at -20, which is where the
  // label, 40 high around -40, begins.
  top25Label->gameObject()->transform().SetLocalPosition({0, -40, 0});
  top25Label->gameObject()->rectTransform()->sizeDelta = {200, 40};
  top25->onClick.AddListener([this] { um->ShowTop25Area(); });
  Button* social = MakeButton("FacebookButton", foot, 400, 0, 240, 130, "", kButton, kSmall);
  // The button's own label doubles as the prize text, so the profile area can reword the button
  // without holding the button itself.
  profileArea->facebookPrizeText = social->gameObject()->Find("Label")->GetComponent<Text>();
  profileArea->facebookPrizeText->text = ProfileAreaManager::FacebookButtonText();
  facebook = Manager<FacebookManager>(_controllers, "FacebookManager");
  facebook->facebookButton = social->gameObject();
  // A tap starts the login through nm, and the result comes back to nm through the authCallback
  // set on the next line.
  social->onClick.AddListener([this] { nm->StartFacebookLogin(); });
  facebook->authCallback = [this](const SocialLoginResult& result) { nm->AuthCallback(result); };
  // Stands almost on top of the sign-in button, at 390 against 400, and starts hidden. The manager
  // is given both objects, so it can swap one for the other.
  Button* signOut = MakeButton("SignOutButton", foot, 390, 0, 240, 130, "FACEBOOK\nÇIKIŞ", kButtonDark, kSmall);
  signOut->onClick.AddListener([this] { nm->LogoutFacebook(); });
  signOut->gameObject()->SetActive(false);
  facebook->signOutButton = signOut->gameObject();
  nm->fbm = facebook;

  // In a window the social network's sign-in asks for the account on its own page.
  auto* network = dynamic_cast<LocalSocialNetwork*>(&PlatformServices::SocialNetwork());
  // The cast gives null for any network but the local one, and then there is no page to build.
  // Only the sign-in page may follow this return: links that every run needs have to be made above
  // it.
  if (Application::IsHeadless() || !network) return;
  GameObject* page = Screen("SocialSignIn", false);
  Panel("Shade", page, 0, 0, 1080, 1920, kShade);
  Box("Box", page, 0, 0, 920, 1000);
  Label("Title", page, 0, 390, 800, 90, "Facebook'a giriş yap", kTitle, kGold)->bold = true;
  auto* signIn = Manager<SocialSignInPage>(_controllers, "SocialSignInPage");
  signIn->area = page;
  Label("EmailCaption", page, 0, 270, 800, 50, "E-POSTA", kCaption, kMuted);
  Image* emailField = Panel("Email", page, 0, 190, 800, 110, Color::white());
  signIn->email = emailField->gameObject()->AddComponent<InputField>();
  // The limits cap what can be typed: 128 characters for the address here and 64 for the name
  // below.
  signIn->email->characterLimit = 128;
  signIn->email->textComponent = Label("Text", emailField->gameObject(), 0, 0, 760, 90, "", kBody, Color::black());
  Label("NameCaption", page, 0, 70, 800, 50, "AD SOYAD", kCaption, kMuted);
  Image* nameField = Panel("Name", page, 0, -10, 800, 110, Color::white());
  signIn->name = nameField->gameObject()->AddComponent<InputField>();
  signIn->name->characterLimit = 64;
  signIn->name->textComponent = Label("Text", nameField->gameObject(), 0, 0, 760, 90, "", kBody, Color::black());
  // Starts empty, so no warning shows until a text is set.
  signIn->warning = Label("Warning", page, 0, -120, 800, 60, "", kCaption, Color::FromBytes(236, 60, 60));
  signIn->signIn = MakeButton("SignIn", page, 0, -250, 520, 130, "GİRİŞ YAP");
  signIn->cancel = MakeButton("Cancel", page, 0, -400, 520, 110, "İPTAL", kButtonDark);
  // Comes last, when the page's area, fields, warning and buttons are all linked, so the network
  // is never given a half-built page.
  signIn->Install(*network);
}
