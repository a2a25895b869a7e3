// The card table: its world part (backgrounds, deck, capture areas and the cards) and its screen
// part (the two name plates with scores, counters and turn timers, the banners, the chat, the
// leave button, the waiting view and the first-closed-cards overlay), and the end screen with
// the last-chance offer.
#include "ActiveFollower.h"
#include "CaptureStack.h"
#include "CardTable.h"
#include "RoomPictures.h"
#include "SceneAssembly.h"
#include "TurnCue.h"
#include "Ui.h"
#include "net/ucss/DownloadImageManager.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/RectTransform.h"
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
  timer->glow = Panel("Glow", o, 0, 0, 136, 136, Color::FromBytes(255, 255, 255, 90), "UI/round", false);
  timer->green = Panel("Green", o, 0, 0, 110, 110, Color::FromBytes(40, 170, 70), "UI/round", false)->gameObject();
  timer->red = Panel("Red", o, 0, 0, 110, 110, Color::FromBytes(200, 40, 40), "UI/round", false)->gameObject();
  timer->text = Label("Text", o, 0, 0, 100, 100, "10", 56);
  o->SetActive(false);
  return timer;
}

struct Plate {
  Button* button;
  Image* picture;
  Text *name, *chips, *points, *cardCount;
  Image *ring, *bar;
};

// A name plate: the picture in a gold frame, the name, the chips with a chip icon, the points
// under their caption, the captured cards as a small stack with their count, and the turn cue
// (a ring round the plate and a bar along its lower edge).
Plate MakePlate(const std::string& name, GameObject* table, float y) {
  Button* button = MakeButton(name, table, 0, y, 1080, 220, "", kPanelDark);
  GameObject* o = button->gameObject();
  Plate plate{button, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  plate.ring = Panel("TurnRing", o, 0, 0, 1096, 240, Color::white(), "UI/glow", false);
  Panel("PictureFrame", o, -440, 0, 180, 180, Color::white(), "UI/button", false);
  plate.picture = Panel("Picture", o, -440, 2, 156, 156, Color::white(), DownloadImageManager::kDefaultPicture);
  plate.name = Label("Name", o, -130, 40, 360, 70, "", 44);
  plate.name->alignment = TextAlignment::MiddleLeft;
  plate.name->bold = true;
  Panel("ChipIcon", o, -300, -42, 52, 52, Color::white(), "UI/chip", false);
  plate.chips = Label("Chips", o, -100, -40, 320, 60, "", 38, kGold);
  plate.chips->alignment = TextAlignment::MiddleLeft;
  Label("PointsCaption", o, 160, 72, 200, 40, "PUAN", kSmall, kMuted);
  plate.points = Label("Points", o, 160, 14, 220, 80, "0/0", 60);
  plate.points->bold = true;
  GameObject* stack = Element("Captured", o, 160, -68, 200, 60);
  auto* captured = stack->AddComponent<CaptureStack>();
  for (int i = 0; i < 3; ++i) {
    Image* back = Panel("Back" + std::to_string(i), stack, -70 + i * 6.0f, i * 4.0f, 36, 50, Color::white(), "Cards/back", false);
    back->gameObject()->SetActive(false);
    captured->backs.push_back(back);
  }
  plate.cardCount = Label("CardCount", stack, 20, 0, 120, 50, "0", kCaption);
  plate.cardCount->alignment = TextAlignment::MiddleLeft;
  captured->count = plate.cardCount;
  Label("CardCaption", stack, 90, 0, 100, 40, "KART", kSmall, kMuted)->alignment = TextAlignment::MiddleLeft;
  plate.bar = Panel("TurnBar", o, 0, -100, 1020, 12, Color::white(), "", false);
  plate.ring->gameObject()->SetActive(false);
  plate.bar->gameObject()->SetActive(false);
  return plate;
}

// A confetti effect: pieces of the palette's colours under one element that the end screen scales
// up to 300 (mirrored for the second); each piece's Particule drifts it to random places and
// sizes within ±4 of the middle, that is across the whole screen once scaled.
constexpr int kConfettiPieces = 70;

GameObject* Confetti(const std::string& name, GameObject* parent, float x, float y, int seed) {
  static constexpr Color colours[] = {Color::FromBytes(244, 197, 66), Color::FromBytes(226, 60, 70), Color::FromBytes(70, 190, 110),
                                      Color::FromBytes(70, 150, 235), Color::FromBytes(230, 100, 200), Color::FromBytes(251, 248, 238)};
  GameObject* effect = Element(name, parent, x, y, 1, 1);
  for (int i = 0; i < kConfettiPieces; ++i) {
    // Spread at the start so the first frame is already a shower, not a dot.
    float px = static_cast<float>((i * 37 + seed * 11) % 80) / 10 - 4, py = static_cast<float>((i * 53 + seed * 7) % 80) / 10 - 4;
    bool wide = (i + seed) % 3 != 0;
    Image* piece = Panel("Piece" + std::to_string(i), effect, px, py, wide ? 0.09f : 0.05f, wide ? 0.05f : 0.05f,
                         colours[(i + seed) % 6], "Effects/confettipiece", false);
    piece->gameObject()->transform().SetLocalEulerAngles({0, 0, static_cast<float>((i * 47) % 180)});
    auto* drift = piece->gameObject()->AddComponent<Particule>();
    drift->speed = 0.6f + static_cast<float>(i % 5) * 0.15f;
  }
  return effect;
}

void Cue(const Plate& plate, TimerManager* timer) {
  auto* cue = plate.button->gameObject()->AddComponent<TurnCue>();
  cue->timer = timer;
  cue->ring = plate.ring;
  cue->bar = plate.bar;
}

}  // namespace

void SceneAssembly::BuildTableWorld() {
  _tableWorld = GameObject::Create("Table");
  _tableWorld->SetActive(false);
  roomPictures->tableBackgrounds = GameObject::Create("Background", _tableWorld);

  BuildCardTable(*_tableWorld, *cm, _templates);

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
  Cue(opponent, opponentTimer);
  Cue(mine, myTimer);
  Button* addFriend = MakeButton("AddFriend", opponent.button->gameObject(), 330, 50, 90, 80, "+", kButton, 48);
  addFriend->gameObject()->SetActive(false);
  um->addFriendButton = addFriend;

  // The deck's count and the pile's points, each on a pill with its caption, clear of the cards.
  Panel("PileCountPill", _table, -365, -105, 170, 90, Color::white().WithAlpha(0.85f), "UI/button_dark", false);
  Label("PileCountCaption", _table, -365, -80, 150, 34, "DESTE", kSmall, kMuted);
  um->pileCount = Label("PileCount", _table, -365, -118, 150, 50, "0", 40);
  um->pileCount->bold = true;
  Panel("ThrownCardPointPill", _table, 163, -185, 170, 90, Color::white().WithAlpha(0.85f), "UI/button_dark", false);
  Label("ThrownCardPointCaption", _table, 163, -160, 150, 34, "PUAN", kSmall, kMuted);
  um->thrownCardPoint = Label("ThrownCardPoint", _table, 163, -198, 150, 50, "0", 40, kGold);
  um->thrownCardPoint->bold = true;

  Button* chatSwitch = MakeButton("ChatSwitch", _table, -220, 690, 250, 100, "", kButtonDark, 30);
  chatButton = chatSwitch->gameObject()->AddComponent<ChatButton>();
  chatButton->button = chatSwitch;
  chatButton->open = Label("On", chatSwitch->gameObject(), 30, 2, 170, 70, "SOHBET AÇIK", kMinText)->gameObject();
  chatButton->close = Label("Off", chatSwitch->gameObject(), 30, 2, 170, 70, "SOHBET KAPALI", kMinText)->gameObject();
  Icon("Icon", chatSwitch->gameObject(), -88, 2, 56, "chat");

  GameObject* chatArea = Element("ChatToggleArea", _table, -420, -690, 220, 100);
  gm->chatToggleArea = chatArea;
  chat->toggle = MakeButton("Chat", chatArea, 0, 0, 220, 100, "", kButtonDark, 34);
  Icon("Icon", chat->toggle->gameObject(), -64, 2, 56, "chat");
  Text* chatLabel = chat->toggle->gameObject()->Find("Label")->GetComponent<Text>();
  chatLabel->text = "SOHBET";
  chatLabel->fontSize = kCaption;
  chatLabel->gameObject()->transform().SetLocalPosition({30, 2, 0});
  chatLabel->gameObject()->rectTransform()->sizeDelta = {140, 70};
  chatArea->SetActive(false);
  Image* myBalloon = Panel("MyBalloon", _table, 120, -300, 560, 130, Color::white(), "UI/balloon", false);
  chat->myBalloon = myBalloon->gameObject();
  chat->myChatText = Label("Text", chat->myBalloon, 0, 0, 520, 120, "", 36, Color::black());
  Image* opponentBalloon = Panel("OpponentBalloon", _table, 120, 320, 560, 130, Color::white(), "UI/balloon", false);
  chat->opponentBalloon = opponentBalloon->gameObject();
  chat->opponentChatText = Label("Text", chat->opponentBalloon, 0, 0, 520, 120, "", 36, Color::black());
  for (GameObject* balloon : {chat->myBalloon, chat->opponentBalloon}) balloon->transform().SetLocalScale({0, 0, 1});

  Image* pisti = Panel("PistiBanner", _table, 0, 200, 760, 220, Color::white(), "UI/button_red", false);
  Label("Text", pisti->gameObject(), 0, 4, 700, 190, "PİŞTİ!", 120, kGold)->bold = true;
  pisti->gameObject()->transform().SetLocalScale({0, 0, 1});
  gm->pistiArea = pisti->gameObject();
  Image* newRound = Panel("NewRoundBanner", _table, 0, 200, 760, 220, Color::white(), "UI/panel", false);
  Label("Text", newRound->gameObject(), 0, 0, 700, 200, "YENİ EL", 100)->bold = true;
  newRound->gameObject()->transform().SetLocalScale({0, 0, 1});
  gm->newRoundArea = newRound->gameObject();

  // The player's own table, while nobody has sat down yet.
  GameObject* waiting = Fill("WaitingForOpponent", _table);
  Panel("Shade", waiting, 0, 0, 1080, 1500, kShade);
  Label("Text", waiting, 0, 100, 900, 120, "Rakip Bekleniyor", 64);
  MakeButton("Cancel", waiting, 0, -120, 360, 110, "İPTAL", kButtonDark)->onClick.AddListener([this] {
    gm->CancelGame();
    um->CancelWaitingTable();
  });
  waiting->SetActive(false);
  um->waitingForOpponentView = waiting;

  GameObject* invite = Fill("InviteFriends", _table);
  Panel("Shade", invite, 0, 0, 1080, 1920, kShade);
  invite->SetActive(false);
  gm->inviteFriendArea = invite;
  um->ifmArea = invite;

  // Above the waiting view and the invitation panel: a table that waits can always be left.
  MakeButton("LeaveButton", _table, -445, 690, 170, 100, "ÇIK", kButtonDark, 40)
      ->onClick.AddListener([this] { pm->ShowLeaveGameArea(); });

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
  // Over the table's felt, a little darkened.
  Panel("Background", _gameEndRoot, 0, 0, 1080, 1920, Color::white(), "Tables/0");
  Panel("Dim", _gameEndRoot, 0, 0, 1080, 1920, Color::FromBytes(0, 0, 0, 70), "", false);

  // The buttons rest behind the panel and slide out below it. Each slides in a holder of its own:
  // the holders sit 160 apart, so the two buttons (130 tall) keep clear of each other all the way,
  // from resting behind the panel to their places below it.
  GameObject* retryHolder = Element("RetryHolder", _gameEndRoot, 0, 0, 1080, 1);
  GameObject* returnHolder = Element("ReturnHolder", _gameEndRoot, 0, 160, 1080, 1);
  gameEnd->retryMatch = MakeButton("RetryMatch", retryHolder, 0, GameEndManager::kButtonsHiddenY, 520, 130, "TEKRAR OYNA");
  gameEnd->returnLobby =
      MakeButton("ReturnLobby", returnHolder, 0, GameEndManager::kButtonsHiddenY, 520, 130, "LOBİYE DÖN", kButtonDark);
  gameEnd->returnLobby->onClick.AddListener([this] { um->ReturnToLobby(false); });
  Box("Panel", _gameEndRoot, 0, 90, 920, 900);
  gameEnd->makeDuello = MakeButton("MakeDuello", _gameEndRoot, 0, -700, 420, 110, "RÖVANŞ", kButton);
  gameEnd->makeDuello->gameObject()->SetActive(false);

  Panel("OpponentFrame", _gameEndRoot, 0, 220, 324, 324, Color::white(), "UI/button", false);
  gameEnd->losePP = Panel("OpponentPicture", _gameEndRoot, 0, 220, 300, 300, Color::white(), gameEnd->defaultPP);
  GameObject* win = Element("WinArea", _gameEndRoot, 0, 100, 900, 860);
  gameEnd->winArea = win;
  // A glow round the panel, and confetti: many small pieces, each drifting on its own.
  gameEnd->confetti3 = Panel("Confetti3", win, 0, -10, 960, 940, kGold.WithAlpha(0.8f), "UI/glow", false)->gameObject();
  Label("Title", win, 0, 340, 800, 120, "KAZANDIN!", 90, kGold)->bold = true;
  Panel("MyFrame", win, 0, 120, 324, 324, Color::white(), "UI/button", false);
  gameEnd->winPP = Panel("MyPicture", win, 0, 120, 300, 300, Color::white(), DownloadImageManager::kDefaultPicture);
  gameEnd->enstrument1 = Panel("Enstrument1", win, -320, 120, 200, 200, Color::white(), "Figures/instrument1", false)->gameObject();
  gameEnd->enstrument2 = Panel("Enstrument2", win, 320, 120, 200, 200, Color::white(), "Figures/instrument2", false)->gameObject();
  for (GameObject* e : {gameEnd->enstrument1, gameEnd->enstrument2}) e->transform().SetLocalScale({0, 0, 1});
  gameEnd->confetti1 = Confetti("Confetti1", win, -250, 300, 0);
  gameEnd->confetti2 = Confetti("Confetti2", win, 250, 300, 1);
  for (GameObject* c : {gameEnd->confetti1, gameEnd->confetti2, gameEnd->confetti3}) c->SetActive(false);
  GameObject* lose = Element("LoseArea", _gameEndRoot, 0, 100, 900, 860);
  gameEnd->loseArea = lose;
  Label("Title", lose, 0, 340, 800, 120, "KAYBETTİN", 90, kMuted)->bold = true;
  GameObject* draw = Element("DrawArea", _gameEndRoot, 0, 100, 900, 860);
  gameEnd->drawArea = draw;
  Label("Title", draw, 0, 340, 800, 120, "BERABERE", 90)->bold = true;
  for (GameObject* area : {win, lose, draw}) area->SetActive(false);
  gameEnd->name = Label("Name", _gameEndRoot, 0, -30, 800, 80, "", 56);
  gameEnd->name->bold = true;
  // The chips won or at stake, with a chip beside them.
  Panel("PrizeBand", _gameEndRoot, 0, -165, 640, 130, Color::white().WithAlpha(0.9f), "UI/button_dark", false);
  Panel("PrizeChip", _gameEndRoot, -240, -165, 96, 96, Color::white(), "UI/chip", false);
  gameEnd->prize = Label("Prize", _gameEndRoot, 40, -160, 480, 110, "", 80, kGold);
  gameEnd->prize->bold = true;

  GameObject* offer = Fill("LastChance", _gameEndRoot);
  Panel("Shade", offer, 0, 0, 1080, 1920, kShade);
  Box("Box", offer, 0, 0, 880, 720);
  lastChance->area = offer;
  lastChance->text = Label("Text", offer, 0, 150, 780, 240, "", 48);
  lastChance->watch = MakeButton("Watch", offer, 0, -120, 480, 180, "", kButton, 48);
  lastChance->buttonText = lastChance->watch->gameObject()->Find("Label")->GetComponent<Text>();
  lastChance->close = MakeButton("Close", offer, 360, 290, 100, 100, "X", kButtonDark);
  offer->SetActive(false);
}
