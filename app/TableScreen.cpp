// The card table: its world part (backgrounds, deck, capture areas and the cards) and its screen
// part (the two name plates with scores, counters and turn timers, the banners, the chat, the
// leave button, the waiting view and the first-closed-cards overlay), and the end screen with
// the last-chance offer.
#include "ActiveFollower.h"
#include "RoomPictures.h"
#include "SceneAssembly.h"
#include "Ui.h"
#include "net/ucss/DownloadImageManager.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/scene/Text.h"
#include "screens/PopupManager.h"
#include "screens/UIManager.h"
#include "table/CardManager.h"
#include "table/ChatButton.h"
#include "table/ChatManager.h"
#include "table/FirstClosedCards.h"
#include "table/GameEndManager.h"
#include "table/GameManager.h"
#include "table/LastChanceManager.h"
#include "table/Particule.h"
#include "table/TimerManager.h"

using namespace Ui;

namespace {

GameObject* WorldMark(const std::string& name, GameObject* parent, Vector3 position, float scale) {
  GameObject* o = GameObject::Create(name, parent);
  o->transform().SetPosition(position);
  o->transform().SetLocalScale({scale, scale, 1});
  return o;
}

// A turn timer on a plate: the seconds left over a green or red disc with a glow behind.
TimerManager* Timer(const std::string& name, GameObject* plate, float x, float y) {
  GameObject* o = Element(name, plate, x, y, 110, 110);
  auto* timer = o->AddComponent<TimerManager>();
  timer->glow = Panel("Glow", o, 0, 0, 130, 130, Color::FromBytes(255, 255, 255, 90), "", false);
  timer->green = Panel("Green", o, 0, 0, 110, 110, Color::FromBytes(40, 170, 70), "", false)->gameObject();
  timer->red = Panel("Red", o, 0, 0, 110, 110, Color::FromBytes(200, 40, 40), "", false)->gameObject();
  timer->text = Label("Text", o, 0, 0, 100, 100, "10", 56);
  o->SetActive(false);
  return timer;
}

struct Plate {
  Button* button;
  Image* picture;
  Text *name, *chips, *points, *cardCount;
};

Plate MakePlate(const std::string& name, GameObject* table, float y) {
  Button* button = MakeButton(name, table, 0, y, 1080, 220, "", kPanelDark);
  GameObject* o = button->gameObject();
  Plate plate{button, nullptr, nullptr, nullptr, nullptr, nullptr};
  plate.picture = Panel("Picture", o, -440, 0, 160, 160, Color::white(), DownloadImageManager::kDefaultPicture);
  plate.name = Label("Name", o, -150, 40, 380, 70, "", 44);
  plate.chips = Label("Chips", o, -150, -40, 380, 60, "", 38, kGold);
  plate.points = Label("Points", o, 200, 20, 220, 100, "0/0", 60);
  plate.points->bold = true;
  plate.cardCount = Label("CardCount", o, 200, -70, 220, 50, "0", 32);
  return plate;
}

}  // namespace

void SceneAssembly::BuildTableWorld() {
  _tableWorld = GameObject::Create("Table");
  _tableWorld->SetActive(false);
  roomPictures->tableBackgrounds = GameObject::Create("Background", _tableWorld);

  GameObject* deck = WorldMark("Deck", _tableWorld, {-1.9f, 0.2f, 10}, 0.52f);
  auto* back = deck->AddComponent<SpriteRenderer>();
  back->sprite = back->backSprite = "Cards/back";
  back->size = {1.0f, 1.4f};
  cm->pileObject = deck;
  cm->myPileArea = WorldMark("MyPileArea", _tableWorld, {1.9f, -3.6f, 10}, 0.5f);
  cm->opponentPileArea = WorldMark("OpponentPileArea", _tableWorld, {1.9f, 3.6f, 10}, 0.5f);
  cm->myHandRoot = GameObject::Create("MyHand", _tableWorld);
  cm->opponentHandRoot = GameObject::Create("OpponentHand", _tableWorld);
  cm->pileRoot = GameObject::Create("Pile", _tableWorld);

  // A few drifting motes over the felt.
  GameObject* motes = GameObject::Create("Particles", _tableWorld);
  for (int i = 0; i < 6; ++i) {
    GameObject* mote = WorldMark("Particle" + std::to_string(i), motes, {0, 0, 40}, 1);
    auto* dot = mote->AddComponent<SpriteRenderer>();
    dot->color = Color::FromBytes(255, 255, 255, 24);
    dot->size = {0.08f, 0.08f};
    mote->AddComponent<Particule>();
  }
}

void SceneAssembly::BuildTable() {
  _table = Screen("Table", false);
  _screens.push_back(_table);
  _screensShown.push_back(false);
  _table->AddComponent<ActiveFollower>()->follower = _tableWorld;
  um->gameArea = _table;

  Plate opponent = MakePlate("OpponentPlate", _table, 850);
  Plate mine = MakePlate("MyPlate", _table, -850);
  um->opponentName = opponent.name;
  um->opponentChips = opponent.chips;
  um->opponentPoints = opponent.points;
  um->opponentCardCount = opponent.cardCount;
  um->opponentProfileImage = opponent.picture;
  um->myName = mine.name;
  um->myChips = mine.chips;
  um->myPoints = mine.points;
  um->myCardCount = mine.cardCount;
  um->myProfileImage = mine.picture;
  gm->opponentAreaButton = opponent.button;
  gm->myAreaButton = mine.button;
  opponentTimer = Timer("OpponentTimer", opponent.button->gameObject(), 440, 0);
  myTimer = Timer("MyTimer", mine.button->gameObject(), 440, 0);
  Button* addFriend = MakeButton("AddFriend", opponent.button->gameObject(), 330, 50, 90, 80, "+", kButton, 48);
  addFriend->gameObject()->SetActive(false);
  um->addFriendButton = addFriend;

  um->pileCount = Label("PileCount", _table, -365, -90, 200, 60, "0", 44);
  um->thrownCardPoint = Label("ThrownCardPoint", _table, 163, -135, 200, 50, "0", 36, kGold);

  MakeButton("LeaveButton", _table, -440, 690, 160, 90, "ÇIK", kButtonDark, 40)
      ->onClick.AddListener([this] { pm->ShowLeaveGameArea(); });

  Button* chatSwitch = MakeButton("ChatSwitch", _table, -250, 690, 180, 90, "", kButtonDark, 30);
  chatButton = chatSwitch->gameObject()->AddComponent<ChatButton>();
  chatButton->button = chatSwitch;
  chatButton->open = Label("On", chatSwitch->gameObject(), 0, 0, 170, 80, "SOHBET AÇIK", 26)->gameObject();
  chatButton->close = Label("Off", chatSwitch->gameObject(), 0, 0, 170, 80, "SOHBET KAPALI", 26)->gameObject();

  GameObject* chatArea = Element("ChatToggleArea", _table, -440, -690, 160, 90);
  gm->chatToggleArea = chatArea;
  chat->toggle = MakeButton("Chat", chatArea, 0, 0, 160, 90, "SOHBET", kButtonDark, 34);
  chatArea->SetActive(false);
  Image* myBalloon = Panel("MyBalloon", _table, 120, -300, 560, 110, Color::white(), "", false);
  chat->myBalloon = myBalloon->gameObject();
  chat->myChatText = Label("Text", chat->myBalloon, 0, 0, 540, 100, "", 36, Color::black());
  Image* opponentBalloon = Panel("OpponentBalloon", _table, 120, 320, 560, 110, Color::white(), "", false);
  chat->opponentBalloon = opponentBalloon->gameObject();
  chat->opponentChatText = Label("Text", chat->opponentBalloon, 0, 0, 540, 100, "", 36, Color::black());
  for (GameObject* balloon : {chat->myBalloon, chat->opponentBalloon}) balloon->transform().SetLocalScale({0, 0, 1});

  Image* pisti = Panel("PistiBanner", _table, 0, 200, 760, 220, kButton, "", false);
  Label("Text", pisti->gameObject(), 0, 0, 700, 200, "PİŞTİ!", 120)->bold = true;
  pisti->gameObject()->transform().SetLocalScale({0, 0, 1});
  gm->pistiArea = pisti->gameObject();
  Image* newRound = Panel("NewRoundBanner", _table, 0, 200, 760, 220, kPanelDark, "", false);
  Label("Text", newRound->gameObject(), 0, 0, 700, 200, "YENİ EL", 100)->bold = true;
  newRound->gameObject()->transform().SetLocalScale({0, 0, 1});
  gm->newRoundArea = newRound->gameObject();

  // The player's own table, while nobody has sat down yet.
  GameObject* waiting = Fill("WaitingForOpponent", _table);
  Panel("Shade", waiting, 0, 0, 1080, 1500, kShade);
  Label("Text", waiting, 0, 100, 900, 120, "Rakip Bekleniyor", 64);
  MakeButton("Cancel", waiting, 0, -120, 360, 110, "İPTAL", kButtonDark)->onClick.AddListener([this] { gm->CancelGame(); });
  waiting->SetActive(false);
  um->waitingForOpponentView = waiting;

  GameObject* invite = Fill("InviteFriends", _table);
  Panel("Shade", invite, 0, 0, 1080, 1920, kShade);
  invite->SetActive(false);
  gm->inviteFriendArea = invite;
  um->ifmArea = invite;

  // The cards dealt face down into the pile, on the player's first capture of a round; a tap
  // anywhere closes it.
  GameObject* closed = Fill("FirstClosedCards", _table);
  closed->AddComponent<Image>()->color = kShade;
  closed->AddComponent<Button>();
  Label("Title", closed, 0, 330, 900, 90, "İLK KAPALI KARTLAR", 56)->bold = true;
  firstClosedCards = closed->AddComponent<FirstClosedCards>();
  for (int i = 0; i < 3; ++i)
    firstClosedCards->closedCardsList.push_back(
        Panel("Card" + std::to_string(i), closed, -260.0f + 260.0f * i, 0, 220, 308, Color::white(), "", false));
  closed->SetActive(false);
}

void SceneAssembly::BuildGameEnd() {
  _gameEndRoot = Screen("GameEnd", false);
  _screens.push_back(_gameEndRoot);
  _screensShown.push_back(false);
  gameEnd = _gameEndRoot->AddComponent<GameEndManager>();
  Panel("Background", _gameEndRoot, 0, 0, 1080, 1920, kShade);

  // The buttons rest behind the panel and slide out below it.
  gameEnd->retryMatch = MakeButton("RetryMatch", _gameEndRoot, 0, GameEndManager::kButtonsHiddenY, 520, 130, "TEKRAR OYNA");
  gameEnd->returnLobby =
      MakeButton("ReturnLobby", _gameEndRoot, 0, GameEndManager::kButtonsHiddenY, 520, 130, "LOBİYE DÖN", kButtonDark);
  gameEnd->returnLobby->onClick.AddListener([this] { um->ReturnToLobby(false); });
  Panel("Panel", _gameEndRoot, 0, 100, 900, 860, kPanel);
  gameEnd->makeDuello = MakeButton("MakeDuello", _gameEndRoot, 0, -500, 420, 110, "RÖVANŞ", kButton);
  gameEnd->makeDuello->gameObject()->SetActive(false);

  gameEnd->losePP = Panel("OpponentPicture", _gameEndRoot, 0, 220, 300, 300, Color::white(), gameEnd->defaultPP);
  GameObject* win = Element("WinArea", _gameEndRoot, 0, 100, 900, 860);
  gameEnd->winArea = win;
  Label("Title", win, 0, 340, 800, 120, "KAZANDIN!", 90, kGold)->bold = true;
  gameEnd->winPP = Panel("MyPicture", win, 0, 120, 300, 300, Color::white(), DownloadImageManager::kDefaultPicture);
  gameEnd->enstrument1 = Label("Enstrument1", win, -340, 120, 160, 160, "♪", 120, kGold)->gameObject();
  gameEnd->enstrument2 = Label("Enstrument2", win, 340, 120, 160, 160, "♫", 120, kGold)->gameObject();
  for (GameObject* e : {gameEnd->enstrument1, gameEnd->enstrument2}) e->transform().SetLocalScale({0, 0, 1});
  gameEnd->confetti1 = Panel("Confetti1", win, -250, 300, 1, 1, kGold.WithAlpha(0.5f), "", false)->gameObject();
  gameEnd->confetti2 = Panel("Confetti2", win, 250, 300, 1, 1, kButton.WithAlpha(0.5f), "", false)->gameObject();
  gameEnd->confetti3 = Panel("Confetti3", win, 0, 0, 900, 860, kGold.WithAlpha(0.15f), "", false)->gameObject();
  for (GameObject* c : {gameEnd->confetti1, gameEnd->confetti2, gameEnd->confetti3}) c->SetActive(false);
  GameObject* lose = Element("LoseArea", _gameEndRoot, 0, 100, 900, 860);
  gameEnd->loseArea = lose;
  Label("Title", lose, 0, 340, 800, 120, "KAYBETTİN", 90)->bold = true;
  GameObject* draw = Element("DrawArea", _gameEndRoot, 0, 100, 900, 860);
  gameEnd->drawArea = draw;
  Label("Title", draw, 0, 340, 800, 120, "BERABERE", 90)->bold = true;
  for (GameObject* area : {win, lose, draw}) area->SetActive(false);
  gameEnd->name = Label("Name", _gameEndRoot, 0, -30, 800, 80, "", 56);
  gameEnd->prize = Label("Prize", _gameEndRoot, 0, -160, 800, 110, "", 80, kGold);

  GameObject* offer = Fill("LastChance", _gameEndRoot);
  Panel("Shade", offer, 0, 0, 1080, 1920, kShade);
  Panel("Box", offer, 0, 0, 860, 700, kPopupBox);
  lastChance->area = offer;
  lastChance->text = Label("Text", offer, 0, 150, 780, 240, "", 48);
  lastChance->watch = MakeButton("Watch", offer, 0, -120, 480, 180, "", kButton, 48);
  lastChance->buttonText = lastChance->watch->gameObject()->Find("Label")->GetComponent<Text>();
  lastChance->close = MakeButton("Close", offer, 360, 290, 100, 100, "X", kButtonDark);
  offer->SetActive(false);
}
