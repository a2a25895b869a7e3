/*
 * Builds the card table scene on which the table tests run and supplies their shared steps. SetUp
 * resets the process-wide state, creates the objects, links the controller to the card view and
 * the recorders, subscribes the event recorder and runs one frame. The helpers then post server
 * messages, run the clock and read the cards back by object name, which is the card's number.
 */
#include "table/TableScene.h"

#include <unistd.h>

#include <filesystem>

#include "CardTable.h"
#include "core/UserModelManager.h"
#include "core/utils/ChipUtils.h"
#include "core/TableManager.h"
#include "net/CreateGameResponse.h"
#include "net/ThrownCardResponse.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Button.h"
#include "platform/scene/Collider2D.h"
#include "platform/scene/Image.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/settings/Application.h"
#include "support/ProcessState.h"
#include "table/Card.h"

using nlohmann::json;

namespace tabletest {

// The bus is given this object's address, so the recorder must stay where it is while subscribed.
// Each handler's parameter type selects the event it receives.
void TableEvents::Subscribe() {
  EventBus& bus = EventBus::Instance();
  bus.Subscribe(this, &TableEvents::OnCardSound);
  bus.Subscribe(this, &TableEvents::OnMyTimer);
  bus.Subscribe(this, &TableEvents::OnOpponentTimer);
  bus.Subscribe(this, &TableEvents::OnPileCount);
  bus.Subscribe(this, &TableEvents::OnMyPoint);
  bus.Subscribe(this, &TableEvents::OnOpponentPoint);
  bus.Subscribe(this, &TableEvents::OnTurn);
  bus.Subscribe(this, &TableEvents::OnPisti);
  bus.Subscribe(this, &TableEvents::OnEnd);
  bus.Subscribe(this, &TableEvents::OnLoading);
  bus.Subscribe(this, &TableEvents::OnThrow);
  bus.Subscribe(this, &TableEvents::OnDuelloGivenUp);
}

namespace {

// Each test process keeps its preferences in a folder of its own, removed when the process ends.
struct TableDataDir {
  // The process id keeps test processes that run at the same time out of each other's preference
  // files.
  std::filesystem::path path = std::filesystem::temp_directory_path() / ("zarvento-table-" + std::to_string(::getpid()));
  ~TableDataDir() {
    // The error_code overload reports a failed removal without throwing, since an exception
    // leaving a destructor would end the process.
    std::error_code ignored;
    std::filesystem::remove_all(path, ignored);
  }
};

}  // namespace

// The reset comes first, since the data path, the preferences and the signed-in user set below are
// part of the world it clears.
void ResetTableWorld(const std::string& userId, const json& userValue) {
  ProcessState::Reset();
  // Static, so the folder outlives each single reset and is removed once, when the process exits
  // normally.
  static TableDataDir folder;
  const auto& dataDir = folder.path;
  std::filesystem::create_directories(dataDir);
  Application::SetPersistentDataPath(dataDir.string());
  PlayerPrefs::Open((dataDir / "prefs.db").string());
  // The preference file is shared by the tests of one process, so a chat setting saved by an
  // earlier one would otherwise carry over.
  PlayerPrefs::DeleteKey("is_open_chat");
  Utils::ChipUtils::SetNumberFormat(".", ",");
  json account = {{"user_id", userId}, {"value", userValue}};
  // Wraps the account in the shape of a login answer. The explicit json::array keeps the single
  // account a list of one.
  UserModelManager::SetUserModel(UserModel::FromLoginData(json{{"user_data", {{"data", json::array({account})}}}}));
}

void TableTest::SetUp() {
  ResetTableWorld(kMe);
  // Tables of cases build the scene again within one test.
  templates.clear();
  closedImages.clear();
  // Assigning new values empties the recorders in place, which matters when a test calls SetUp
  // again for its next row.
  net = FakeNetwork();
  screens = FakeScreens();
  messages = FakeMessages();
  invite = FakeInvite();
  profiles = FakeProfiles();
  events = TableEvents();
  GameObject* tableWorld = GameObject::Create("Table");

  GameObject* canvas = Scene::CreateCanvas("TableUi");
  pistiArea = GameObject::Create("PistiArea", canvas);
  // The banners are shown by scale, so zero means hidden; the other areas are switched by their
  // active flag.
  pistiArea->transform().SetLocalScale(Vector3::zero());
  newRoundArea = GameObject::Create("NewRoundArea", canvas);
  newRoundArea->transform().SetLocalScale(Vector3::zero());
  chatToggleArea = GameObject::Create("ChatToggleArea", canvas);
  chatToggleArea->SetActive(false);
  inviteArea = GameObject::Create("InviteFriends", canvas);
  inviteArea->SetActive(false);
  overlay = GameObject::Create("FirstClosedCards", canvas);
  overlay->AddComponent<Image>();
  overlay->AddComponent<Button>();
  for (int i = 0; i < 3; ++i) closedImages.push_back(GameObject::Create("Card" + std::to_string(i), overlay)->AddComponent<Image>());
  firstClosedCards = overlay->AddComponent<FirstClosedCards>();
  firstClosedCards->closedCardsList = closedImages;
  // Hidden at the start, so an active overlay in a test means that a capture opened it.
  overlay->SetActive(false);

  GameObject* managers = GameObject::Create("Managers");
  cm = GameObject::Create("CardManager", managers)->AddComponent<CardManager>();
  // The table world as the app builds it.
  CardTable table = BuildCardTable(*tableWorld, *cm, templates);
  deck = table.deck;
  myPileArea = table.myPileArea;
  opponentPileArea = table.opponentPileArea;

  gm = GameObject::Create("GameManager", managers)->AddComponent<GameManager>();
  // The links are set before the first frame runs, so they are in place when Start is called.
  gm->cm = cm;
  gm->nm = &net;
  gm->mm = &messages;
  gm->pm = &screens;
  gm->um = &screens;
  gm->firstClosedCards = firstClosedCards;
  gm->inviteFriendManager = &invite;
  gm->prom = &profiles;
  gm->chatToggleArea = chatToggleArea;
  gm->pistiArea = pistiArea;
  gm->newRoundArea = newRoundArea;
  gm->inviteFriendArea = inviteArea;
  gm->myAreaButton = GameObject::Create("MyPlate", canvas)->AddComponent<Button>();
  gm->opponentAreaButton = GameObject::Create("OpponentPlate", canvas)->AddComponent<Button>();

  // Subscribed before the first frame, so events posted from a Start are recorded too.
  events.Subscribe();
  MainLoop::Instance().RunFrame();  // every Start runs
}

// Tests that loop over cases also call this by hand, each time followed by a new SetUp.
void TableTest::TearDown() { ProcessState::Reset(); }

// The default "friend" type deals at once; "normal" adds the five-second wait unless is_reconnect
// is set.
json TableTest::MatchStart(bool myTurn, const std::string& gameType) {
  return json{{"is_your_turn", myTurn},
              {"opponent_card_count", 4},
              {"is_reconnect", false},
              {"my_points", 0},
              {"opponent_points", 0},
              {"game_point", 51},
              {"game_type", gameType},
              {"opponent_id", kOpponent},
              {"game_prize", 1000},
              {"total_card_count", 8},
              {"player_hand", {17, 5, 30, 44}},
              {"first_pile", {1, 2, 3, 40}}};
}

// One second is too short for a "normal" start that is not a reconnect, so tests of that wait post
// the message themselves.
void TableTest::StartMatch(const json& message) {
  EventBus::Instance().Post(CreateGameResponse(message));
  Run(1.0);  // the deal of 4 + 4 is over
}

void TableTest::ReportThrow(const std::string& thrower, int card, json extra) {
  json message = {{"thrown_user", thrower}, {"thrown_card", card}, {"player_point", 0}, {"other_point", 0}};
  // Fields in extra replace the defaults, so a player_point given there overrides the zero above.
  message.update(extra);
  EventBus::Instance().Post(ThrownCardResponse(message));
}

bool TableTest::TapMyCard(int card) {
  for (GameObject* c : cm->myHand)
    if (c->name() == std::to_string(card)) return Scene::Tap(c);
  return false;
}

// Returns at once if no capture is running, so callers first let the second after the throw pass.
bool TableTest::RunUntilCollected(double seconds) {
  return MainLoop::Instance().RunUntil([this] { return !cm->IsPlayingAnimation(); }, seconds);
}

std::vector<std::string> TableTest::Names(const std::vector<GameObject*>& cards) const {
  std::vector<std::string> names;
  for (GameObject* c : cards) names.push_back(c->name());
  return names;
}

// One enabled collider is enough for true, so false means the whole hand is locked, or empty.
bool TableTest::HandTappable() const {
  bool any = false;
  for (GameObject* c : cm->myHand) any = any || c->GetComponent<Collider2D>()->enabled;
  return any;
}

}  // namespace tabletest
