// The open-tables screen (ten slots of the current room and its room strip) and the matchmaking
// screen (the two plates, the stake, the slot machine of pictures and the versus emblem).
#include "FreeSeat.h"
#include "LobbyNetwork.h"
#include "LobbyRoomStrip.h"
#include "RoomPictures.h"
#include "SceneAssembly.h"
#include "Ui.h"
#include "lobby/Carousel.h"
#include "lobby/LobbyTableView.h"
#include "lobby/MatchmakingManager.h"
#include "lobby/RoomSelectWidget.h"
#include "lobby/TableAreaManager.h"
#include "net/ucss/DownloadImageManager.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Slider.h"
#include "platform/scene/Text.h"
#include "screens/UIManager.h"

using namespace Ui;

// Builds the open-tables screen and ties the strip, the carousel and the slots to tableArea.
// tableArea, roomPictures and _lobbyNetwork must be set beforehand, and BuildFriends must come
// later because it hangs a button on _lobby.
void SceneAssembly::BuildLobby() {
  _lobby = Screen("Lobby", false);
  // The two lists grow in step, so that one index means the same screen in both.
  _screens.push_back(_lobby);
  _screensShown.push_back(false);
  Backdrop("Background", _lobby);
  Panel("TitleBar", _lobby, 0, 880, 1100, 170, Color::white(), "UI/plate");
  // Centred at 60 rather than 0 to clear the back button: the label starts at 60 - 350 = -290, the
  // button ends at -430 + 90 = -340.
  Label("Title", _lobby, 60, 880, 700, 90, "AÇIK MASALAR", kTitle, kGold)->bold = true;
  MakeButton("BackButton", _lobby, -430, 880, 180, 100, "GERİ", kButtonDark)
      ->onClick.AddListener([this] { um->HideTableSelect(); });
  tableArea->area = _lobby;
  // Between the last row of slots and the ad banner along the foot, clear of both.
  tableArea->playNow = MakeButton("PlayNow", _lobby, 0, -824, 500, 100, "HEMEN OYNA", kButton, 52);

  // The room strip: a snapping scroll bar over one icon per room, with the room's prize and fee.
  GameObject* rooms = Element("Rooms", _lobby, 0, 640, 1080, 360);
  // Three times LobbyRoomStrip::kPitch wide: with the middle icon at 0, its neighbours' centres at
  // -300 and 300 still fall inside.
  GameObject* strip = Element("Strip", rooms, 0, 40, 900, 220);
  carousel = strip->AddComponent<Carousel>();
  Image* track = Panel("Scrollbar", rooms, 0, -165, 700, 30, Color::white(), "UI/button_dark");
  carousel->scrollbar = track->gameObject()->AddComponent<Slider>();
  roomSelect = rooms->AddComponent<RoomSelectWidget>();
  roomSelect->carousel = carousel;
  // Carousel and room widget point at each other, so both links have to be set.
  carousel->_roomSelect = roomSelect;
  roomSelect->prize = Label("Prize", rooms, -200, -215, 400, 60, "", 36, kGold);
  roomSelect->prize->bold = true;
  roomSelect->fee = Label("Fee", rooms, 200, -215, 400, 60, "", 36, kMuted);
  // At the screen's edges: the neighbours' names (300 from the middle) end well inside them.
  MakeButton("Previous", rooms, -495, 40, 80, 160, "<", kButtonDark, 56)->onClick.AddListener([this] { carousel->Previous(); });
  MakeButton("Next", rooms, 495, 40, 80, 160, ">", kButtonDark, 56)->onClick.AddListener([this] { carousel->Next(); });
  // No icons are made here. roomPictures gets the strip as their parent, and LobbyRoomStrip counts
  // its children each frame, so icons may be added later.
  roomPictures->stripIcons = strip;
  auto* layout = rooms->AddComponent<LobbyRoomStrip>();
  layout->carousel = carousel;
  layout->scrollbar = carousel->scrollbar;
  layout->icons = strip;
  layout->tableArea = tableArea;

  // Ten slots in two columns.
  GameObject* slots = Element("Slots", _lobby, 0, -235, 1080, 1160);
  std::vector<LobbyTableView*> views;
  for (int i = 0; i < TableAreaManager::kSlotCount; ++i) {
    float x = i % 2 == 0 ? -270 : 270;
    // The integer division comes before the cast, so both slots of a row share a y: 0 and 1 get
    // 520, 2 and 3 get 285, 8 and 9 get -420. That last row ends at -235 - 420 - 113 = -768 on the
    // screen, 6 above the top of PlayNow at -774.
    float y = 520 - static_cast<float>(i / 2) * 235;
    Image* box = Box("Slot" + std::to_string(i), slots, x, y, 510, 226);
    GameObject* slot = box->gameObject();
    auto* view = slot->AddComponent<LobbyTableView>();
    // A plain pointer: _lobbyNetwork keeps ownership and has to outlive the use the slots make of
    // it.
    view->nm = _lobbyNetwork.get();
    view->getImage = [](const std::string& url, Image* image) { DownloadImageManager::GetImage(url, image); };
    view->pp = Panel("Picture", slot, -170, 30, 120, 120, Color::white(), FreeSeat::kPicture);
    view->username = Label("Username", slot, 60, 70, 300, 50, "", 34);
    view->username->bold = true;
    view->bet = Label("Bet", slot, 60, 22, 300, 50, "", 36, kGold);
    view->points = Label("Points", slot, 60, -22, 300, 40, "", 28, kMuted);
    view->sitButtonLeft = MakeButton("SitLeft", slot, -120, -75, 200, 56, "OTUR", kButton, 32);
    view->sitButtonRight = MakeButton("SitRight", slot, 120, -75, 200, 56, "OTUR", kButton, 32);
    // Shares the view's own picture and name, so hiding the username object is enough to turn the
    // picture into a free seat.
    auto* seat = slot->AddComponent<FreeSeat>();
    seat->picture = view->pp;
    seat->username = view->username;
    views.push_back(view);
  }
  // Handed over in slot order, left to right and then down, once every view has its widgets.
  tableArea->SetTableViews(views);
}

// Builds the matchmaking screen with the player above and the opponent below, and hands the
// widgets to matchmaking, which must already exist, as must roomPictures. The screen itself stays
// reachable through matchmaking->area and _screens.
void SceneAssembly::BuildMatchmaking() {
  GameObject* screen = Screen("Matchmaking", false);
  _screens.push_back(screen);
  _screensShown.push_back(false);
  Backdrop("Background", screen);
  Label("Title", screen, 0, 860, 900, 90, "RAKİP ARANIYOR", kTitle, kGold)->bold = true;
  matchmaking->area = screen;

  // The frame is 288 and the picture on the same centre 260, which leaves a rim of (288 - 260) / 2
  // = 14 all round.
  Panel("MyFrame", screen, 0, 520, 288, 288, Color::white(), "UI/button", false);
  matchmaking->myPP = Panel("MyPicture", screen, 0, 520, 260, 260, Color::white(), DownloadImageManager::kDefaultPicture);
  matchmaking->myName = Label("MyName", screen, 0, 350, 700, 70, "", 48);
  matchmaking->myChips = Label("MyChips", screen, 0, 285, 700, 60, "", 40, kGold);

  GameObject* icons = Element("RoomIcon", screen, 0, 110, 220, 220);
  roomPictures->matchmakingIcons = icons;
  matchmaking->matchChip = Label("MatchChip", screen, 0, -30, 600, 70, "", 52, kGold);

  GameObject* vs = Panel("Vs", screen, 0, -150, 240, 240, Color::white(), "Emblems/vs", false)->gameObject();
  // Zero width and height keep the emblem invisible, though its object is not deactivated; it
  // shows once something scales it up through matchmaking->vs.
  vs->transform().SetLocalScale({0, 0, 1});
  matchmaking->vs = vs;

  Panel("OpponentFrame", screen, 0, -420, 288, 288, Color::white(), "UI/button", false);
  // Starts with the same default picture as the player's own plate, so the plate is not blank
  // before an opponent is known.
  matchmaking->opponentPP =
      Panel("OpponentPicture", screen, 0, -420, 260, 260, Color::white(), DownloadImageManager::kDefaultPicture);
  matchmaking->opponentName = Label("OpponentName", screen, 0, -600, 700, 70, "", 48);
  matchmaking->opponentChips = Label("OpponentChips", screen, 0, -665, 700, 60, "", 40, kGold);
}
