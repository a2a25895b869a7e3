// The menu (the lobby's main screen): the player's plate, the room carousel with its prize and
// fee, the play, open-tables and create-table buttons, the target-score chooser and the
// create-table dialog.
#include "MenuPlate.h"
#include "RoomPictures.h"
#include "SceneAssembly.h"
#include "Ui.h"
#include "lobby/Carousel.h"
#include "lobby/CarouselView.h"
#include "lobby/CreateTableManager.h"
#include "lobby/GameSelectionManager.h"
#include "lobby/MenuRoomDetail.h"
#include "lobby/RoomSelectWidget.h"
#include "lobby/TableAreaManager.h"
#include "net/NetworkManager.h"
#include "core/TableManager.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Slider.h"
#include "platform/scene/Text.h"
#include "screens/SoundButton.h"
#include "screens/UIManager.h"

using namespace Ui;

void SceneAssembly::BuildMenu() {
  _menu = Screen("Menu", false);
  _screens.push_back(_menu);
  _screensShown.push_back(true);
  Backdrop("Background", _menu);

  // The player's plate and the bar above the rooms.
  GameObject* top = Element("TopBar", _menu, 0, 840, 1080, 240);
  Panel("Shade", top, 0, 0, 1100, 260, Color::white(), "UI/plate");
  auto* plate = _menu->AddComponent<MenuPlate>();
  Panel("PictureFrame", top, -430, 0, 184, 184, Color::white(), "UI/button", false);
  plate->picture = Panel("MyPicture", top, -430, 2, 160, 160, Color::white(), "PP/defaultpp");
  plate->name = Label("MyName", top, -110, 45, 400, 70, "", kHeading);
  plate->name->alignment = TextAlignment::MiddleLeft;
  plate->name->bold = true;
  Panel("ChipIcon", top, -280, -40, 60, 60, Color::white(), "UI/chip", false);
  plate->chips = Label("MyChips", top, -80, -40, 340, 60, "", kBody, kGold);
  plate->chips->alignment = TextAlignment::MiddleLeft;
  plate->chips->bold = true;
  um->ccuCount = Label("PlayerCount", top, 250, 60, 300, 50, "Oyuncu Sayısı : 0", kSmall, kMuted);

  Button* sound = MakeButton("SoundButton", top, 440, -10, 150, 170, "", kButtonDark);
  soundButton = sound->gameObject()->AddComponent<SoundButton>();
  soundButton->button = sound;
  Text* on = Label("On", sound->gameObject(), 0, -45, 136, 40, "SES AÇIK", kMinText);
  Text* off = Label("Off", sound->gameObject(), 0, -45, 136, 40, "SES KAPALI", kMinText);
  on->bold = off->bold = true;
  soundButton->open = on->gameObject();
  soundButton->close = off->gameObject();
  Icon("Icon", soundButton->open, 0, 75, 84, "sound_on");
  Icon("Icon", soundButton->close, 0, 75, 84, "sound_off");

  Button* store = MakeButton("StoreButton", top, 250, -40, 210, 100, "", kButtonDark, kCaption);
  Icon("Icon", store->gameObject(), -66, 0, 64, "store");
  Text* storeLabel = store->gameObject()->Find("Label")->GetComponent<Text>();
  storeLabel->text = "MAĞAZA";
  storeLabel->gameObject()->transform().SetLocalPosition({30, 4, 0});
  storeLabel->gameObject()->rectTransform()->sizeDelta = {130, 70};
  store->onClick.AddListener([this] { um->ShowStoreArea(); });
  um->storeIcon = store->gameObject();
  GameObject* badge = Panel("CampaignBadge", store->gameObject(), 95, 40, 40, 40, Color::red())->gameObject();
  badge->SetActive(false);
  um->campaignAreaBadge = badge;
  GameObject* removeAd = MakeButton("RemoveAdButton", _menu, 400, 640, 240, 90, "REKLAMSIZ", kButtonDark, 30)->gameObject();
  removeAd->SetActive(false);
  um->removeAdButton = removeAd;

  // The rooms: a swipe carousel of one chip per room, with its prize and fee on a panel below.
  GameObject* rooms = Element("Rooms", _menu, 0, 230, 1080, 900);
  GameObject* window = Element("Window", rooms, 0, 110, 560, 620);
  carouselView = rooms->AddComponent<CarouselView>();
  carouselView->view_window = window;
  menuRoomDetail = rooms->AddComponent<MenuRoomDetail>();
  Box("DetailBox", rooms, 0, -330, 640, 200, false);
  menuRoomDetail->prize = Label("Prize", rooms, 0, -295, 560, 70, "", kHeading, kGold);
  menuRoomDetail->prize->bold = true;
  menuRoomDetail->fee = Label("Fee", rooms, 0, -375, 560, 56, "", kBody, kMuted);
  carouselView->_menuRoomDetail = menuRoomDetail;
  roomPictures->carouselImages = window;
  // The arrows sit level with the chips, below the rooms' names, at the screen's edges.
  MakeButton("Previous", rooms, -480, 40, 100, 180, "<", kButtonDark, 72)
      ->onClick.AddListener([this] { carouselView->GoBack(); });
  MakeButton("Next", rooms, 480, 40, 100, 180, ">", kButtonDark, 72)
      ->onClick.AddListener([this] { carouselView->GoNext(); });

  // What the player does with the room shown.
  MakeButton("PlayButton", _menu, 0, -430, 600, 180, "OYNA", kButton, 80)
      ->onClick.AddListener([this] { gameSelection->Show(carouselView->current_index); });
  MakeButton("TablesButton", _menu, -225, -640, 420, 140, "MASALAR", kButtonDark, kHeading)->onClick.AddListener([this] {
    // The chip checks of the room come first (too few chips, too good for it); refused, the
    // menu stays behind the popup that says why.
    const int room = carouselView->current_index;
    nm->ShowLobby(room);
    if (!tableArea->IsActive()) return;
    if (carousel) carousel->SetFirstView(room);
    if (roomSelect) roomSelect->SetRoomNameAndFee(room);
  });
  MakeButton("CreateTableButton", _menu, 225, -640, 420, 140, "MASA AÇ", kButtonDark, kHeading)->onClick.AddListener([this] {
    TableManager::SetCurrentRoom(carouselView->current_index);
    createTable->Show();
  });
  // The foot of the screen: a felt strip with the game's name, its buttons clear of the ad
  // banner's strip below it.
  GameObject* foot = Element("Foot", _menu, 0, -810, 1080, 180);
  Panel("Shade", foot, 0, 0, 1100, 190, Color::white(), "UI/plate", false);
  Label("Name", foot, 0, 10, 800, 90, "ZARVENTO PİŞTİ", kHeading, kGold.WithAlpha(0.75f))->bold = true;

  // The target-score chooser that starts the search.
  GameObject* selection = Fill("GameSelection", _menu);
  Panel("Shade", selection, 0, 0, 1080, 1920, kShade);
  Box("Box", selection, 0, 0, 820, 660);
  Label("Title", selection, 0, 200, 700, 90, "BİTİŞ PUANI", kTitle, kGold)->bold = true;
  gameSelection->area = selection;
  gameSelection->twentyOne = MakeButton("TwentyOne", selection, -170, 20, 280, 180, "21", kButton, 80);
  gameSelection->fiftyOne = MakeButton("FiftyOne", selection, 170, 20, 280, 180, "51", kButton, 80);
  gameSelection->close = MakeButton("Close", selection, 0, -210, 360, 110, "KAPAT", kButtonDark);
  selection->SetActive(false);

  // The player's own table: a stake and a target score.
  GameObject* dialog = Fill("CreateTable", _menu);
  Panel("Shade", dialog, 0, 0, 1080, 1920, kShade);
  Box("Box", dialog, 0, 0, 920, 920);
  Label("Title", dialog, 0, 340, 800, 90, "MASA AÇ", kTitle, kGold)->bold = true;
  createTable->area = dialog;
  createTable->betText = Label("BetText", dialog, 0, 200, 600, 80, "", 56, kGold);
  Image* track = Panel("BetSlider", dialog, 0, 90, 700, 60, Color::white(), "UI/button_dark");
  createTable->betSlider = track->gameObject()->AddComponent<Slider>();
  // The handle stands at the stake; a drag anywhere on the track moves it.
  createTable->betSlider->handleRect = Panel("Handle", track->gameObject(), 0, 0, 56, 96, kButton)->gameObject()->rectTransform();
  createTable->keyboardIcon = MakeButton("Keyboard", dialog, 400, 200, 90, 90, "#", kButtonDark);
  createTable->leftButton = MakeButton("Left", dialog, -250, -40, 110, 110, "<", kButtonDark, 64);
  createTable->pointText = Label("PointText", dialog, 0, -40, 300, 100, "51", 64);
  createTable->rightButton = MakeButton("Right", dialog, 250, -40, 110, 110, ">", kButtonDark, 64);
  createTable->create = MakeButton("Create", dialog, 0, -200, 420, 120, "MASA AÇ", kButton);
  createTable->close = MakeButton("Close", dialog, 0, -350, 360, 100, "KAPAT", kButtonDark);
  dialog->SetActive(false);

  um->menuArea = _menu;
}
