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
#include "lobby/TableManager.h"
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
  Panel("Background", _menu, 0, 0, 1080, 1920, kPanel);

  // The player's plate and the bar above the rooms.
  GameObject* top = Element("TopBar", _menu, 0, 850, 1080, 220);
  Panel("Shade", top, 0, 0, 1080, 220, kPanelDark);
  auto* plate = _menu->AddComponent<MenuPlate>();
  plate->picture = Panel("MyPicture", top, -440, 0, 160, 160, Color::white(), "PP/defaultpp");
  plate->name = Label("MyName", top, -160, 40, 360, 70, "", 44);
  plate->chips = Label("MyChips", top, -160, -40, 360, 60, "", 40, kGold);
  um->ccuCount = Label("PlayerCount", top, 250, 60, 360, 50, "Oyuncu Sayısı : 0", 32);

  Button* sound = MakeButton("SoundButton", top, 440, -40, 130, 110, "", kButtonDark);
  soundButton = sound->gameObject()->AddComponent<SoundButton>();
  soundButton->button = sound;
  soundButton->open = Label("On", sound->gameObject(), 0, 0, 120, 100, "SES AÇIK", 26)->gameObject();
  soundButton->close = Label("Off", sound->gameObject(), 0, 0, 120, 100, "SES KAPALI", 26)->gameObject();

  Button* store = MakeButton("StoreButton", top, 250, -40, 200, 90, "MAĞAZA", kButtonDark, 34);
  store->onClick.AddListener([this] { um->ShowStoreArea(); });
  um->storeIcon = store->gameObject();
  GameObject* badge = Panel("CampaignBadge", store->gameObject(), 90, 40, 40, 40, Color::red())->gameObject();
  badge->SetActive(false);
  um->campaignAreaBadge = badge;
  GameObject* removeAd = MakeButton("RemoveAdButton", _menu, 400, 640, 240, 90, "REKLAMSIZ", kButtonDark, 30)->gameObject();
  removeAd->SetActive(false);
  um->removeAdButton = removeAd;

  // The rooms: a swipe carousel of one picture per room, with its prize and fee.
  GameObject* rooms = Element("Rooms", _menu, 0, 200, 1080, 900);
  GameObject* window = Element("Window", rooms, 0, 80, 640, 560);
  carouselView = rooms->AddComponent<CarouselView>();
  carouselView->view_window = window;
  menuRoomDetail = rooms->AddComponent<MenuRoomDetail>();
  menuRoomDetail->prize = Label("Prize", rooms, 0, -270, 700, 70, "", 48, kGold);
  menuRoomDetail->fee = Label("Fee", rooms, 0, -350, 700, 60, "", 40);
  carouselView->_menuRoomDetail = menuRoomDetail;
  roomPictures->carouselImages = window;
  MakeButton("Previous", rooms, -440, 80, 120, 200, "<", kButtonDark, 80)
      ->onClick.AddListener([this] { carouselView->GoBack(); });
  MakeButton("Next", rooms, 440, 80, 120, 200, ">", kButtonDark, 80)
      ->onClick.AddListener([this] { carouselView->GoNext(); });

  // What the player does with the room shown.
  MakeButton("PlayButton", _menu, 0, -360, 560, 160, "OYNA", kButton, 72)
      ->onClick.AddListener([this] { gameSelection->Show(carouselView->current_index); });
  MakeButton("TablesButton", _menu, -220, -560, 400, 130, "MASALAR", kButtonDark, 48)->onClick.AddListener([this] {
    TableManager::SetCurrentRoom(carouselView->current_index);
    if (carousel) carousel->SetFirstView(carouselView->current_index);
    if (roomSelect) roomSelect->SetRoomNameAndFee(carouselView->current_index);
    um->ShowTableSelect();
  });
  MakeButton("CreateTableButton", _menu, 220, -560, 400, 130, "MASA AÇ", kButtonDark, 48)->onClick.AddListener([this] {
    TableManager::SetCurrentRoom(carouselView->current_index);
    createTable->Show();
  });

  // The target-score chooser that starts the search.
  GameObject* selection = Fill("GameSelection", _menu);
  Panel("Shade", selection, 0, 0, 1080, 1920, kShade);
  Panel("Box", selection, 0, 0, 800, 640, kPopupBox);
  Label("Title", selection, 0, 200, 700, 90, "BİTİŞ PUANI", 60)->bold = true;
  gameSelection->area = selection;
  gameSelection->twentyOne = MakeButton("TwentyOne", selection, -170, 20, 280, 180, "21", kButton, 80);
  gameSelection->fiftyOne = MakeButton("FiftyOne", selection, 170, 20, 280, 180, "51", kButton, 80);
  gameSelection->close = MakeButton("Close", selection, 0, -210, 360, 110, "KAPAT", kButtonDark);
  selection->SetActive(false);

  // The player's own table: a stake and a target score.
  GameObject* dialog = Fill("CreateTable", _menu);
  Panel("Shade", dialog, 0, 0, 1080, 1920, kShade);
  Panel("Box", dialog, 0, 0, 900, 900, kPopupBox);
  Label("Title", dialog, 0, 340, 800, 90, "MASA AÇ", 60)->bold = true;
  createTable->area = dialog;
  createTable->betText = Label("BetText", dialog, 0, 200, 600, 80, "", 56, kGold);
  Image* track = Panel("BetSlider", dialog, 0, 90, 700, 60, kButtonDark);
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
