// One frame of the card table mid-match, headless (no drawing): 52 card objects on the table
// (a resumed deal of a 44-card pile and four cards in each hand; the opponent throws one of them
// onto the pile and takes all 45),
// the capture animation of that pile running, the screen flow driving both turn timers, and both
// chat balloons opening. Only the frames in which the capture runs are timed.
//
// Each cycle builds the scene afresh (untimed), deals, throws, and then times every frame from
// the one that starts the capture to the one that ends it.
//   arg 0: both timers running and counting down (a pulse started once a second);
//   arg 1: both timers standing at 0 (the pulse rebuilt every frame), the heaviest they get.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "CardTable.h"
#include "core/UserModel.h"
#include "core/UserModelManager.h"
#include "core/events/ChatMessageResponse.h"
#include "core/events/PlayMyTimer.h"
#include "core/events/PlayOpponentTimer.h"
#include "core/persistentlog/Logger.h"
#include "core/TableManager.h"
#include "net/CreateGameResponse.h"
#include "net/ThrownCardResponse.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/MainLoop.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/Button.h"
#include "platform/scene/Collider2D.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Scene.h"
#include "platform/scene/SpriteRenderer.h"
#include "platform/scene/Text.h"
#include "platform/settings/Application.h"
#include "platform/tween/Tween.h"
#include "screens/UIManager.h"
#include "table/Card.h"
#include "table/CardManager.h"
#include "table/ChatManager.h"
#include "table/FirstClosedCards.h"
#include "table/GameManager.h"
#include "table/TimerManager.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kMe = "me-123";
constexpr const char* kOpponent = "opp-456";
constexpr int kCards = 52;
const std::vector<int> kMyHand = {17, 5, 30, 44};
constexpr int kThrownCard = 9;
constexpr int kOpponentHand = 4;

// Every card but my hand, the card the opponent throws and the three left in the opponent's
// hand: 44.
std::vector<int> Pile() {
  std::vector<int> pile;
  for (int n = 1; n <= kCards; ++n) {
    bool mine = std::find(kMyHand.begin(), kMyHand.end(), n) != kMyHand.end();
    bool held = n == kThrownCard || (n >= 49 && n <= 51);
    if (!mine && !held) pile.push_back(n);
  }
  return pile;
}

Text* AddText(const std::string& name, GameObject* parent) { return GameObject::Create(name, parent)->AddComponent<Text>(); }

TimerManager* AddTimer(const std::string& name, GameObject* canvas) {
  GameObject* plate = GameObject::Create(name, canvas);
  auto* timer = plate->AddComponent<TimerManager>();
  timer->text = AddText("Text", plate);
  timer->red = GameObject::Create("Red", plate);
  timer->green = GameObject::Create("Green", plate);
  timer->glow = GameObject::Create("Glow", plate)->AddComponent<Image>();
  return timer;
}

// The table as its tests build it, with the screen flow, both turn timers and the chat.
struct Table {
  std::vector<std::unique_ptr<GameObject>> templates;
  CardManager* cm = nullptr;

  void Build() {
    Scene::Reset();
    MainLoop::Instance().Reset();
    EventBus::Instance().Clear();
    TableManager::Reset();
    json account = {{"user_id", kMe}, {"value", json::object()}};
    UserModelManager::SetUserModel(UserModel::FromLoginData(json{{"user_data", {{"data", json::array({account})}}}}));

    templates.clear();
    GameObject* table = GameObject::Create("Table");

    GameObject* canvas = Scene::CreateCanvas("TableUi");
    GameObject* pistiArea = GameObject::Create("PistiArea", canvas);
    pistiArea->transform().SetLocalScale(Vector3::zero());
    GameObject* newRoundArea = GameObject::Create("NewRoundArea", canvas);
    newRoundArea->transform().SetLocalScale(Vector3::zero());
    GameObject* chatToggleArea = GameObject::Create("ChatToggleArea", canvas);
    chatToggleArea->SetActive(false);
    GameObject* overlay = GameObject::Create("FirstClosedCards", canvas);
    overlay->AddComponent<Image>();
    overlay->AddComponent<Button>();
    std::vector<Image*> closedImages;
    for (int i = 0; i < 3; ++i) closedImages.push_back(GameObject::Create("Card" + std::to_string(i), overlay)->AddComponent<Image>());
    auto* firstClosedCards = overlay->AddComponent<FirstClosedCards>();
    firstClosedCards->closedCardsList = closedImages;
    overlay->SetActive(false);

    GameObject* managers = GameObject::Create("Managers");
    cm = GameObject::Create("CardManager", managers)->AddComponent<CardManager>();
    // The table world as the app builds it.
    BuildCardTable(*table, *cm, templates);

    // The screen flow: plates, scores and counters, and the timers it sets every frame.
    auto* ui = GameObject::Create("UIManager", managers)->AddComponent<UIManager>();
    ui->gameArea = table;
    ui->myTimer = AddTimer("MyTimer", canvas);
    ui->opponentTimer = AddTimer("OpponentTimer", canvas);
    ui->myPoints = AddText("MyPoints", canvas);
    ui->opponentPoints = AddText("OpponentPoints", canvas);
    ui->myCardCount = AddText("MyCardCount", canvas);
    ui->opponentCardCount = AddText("OpponentCardCount", canvas);
    ui->thrownCardPoint = AddText("ThrownCardPoint", canvas);
    ui->pileCount = AddText("PileCount", canvas);
    ui->myName = AddText("MyName", canvas);
    ui->myChips = AddText("MyChips", canvas);
    ui->opponentName = AddText("OpponentName", canvas);
    ui->opponentChips = AddText("OpponentChips", canvas);

    auto* gm = GameObject::Create("GameManager", managers)->AddComponent<GameManager>();
    gm->cm = cm;
    gm->um = ui;
    gm->firstClosedCards = firstClosedCards;
    gm->chatToggleArea = chatToggleArea;
    gm->pistiArea = pistiArea;
    gm->newRoundArea = newRoundArea;
    gm->myAreaButton = GameObject::Create("MyPlate", canvas)->AddComponent<Button>();
    gm->opponentAreaButton = GameObject::Create("OpponentPlate", canvas)->AddComponent<Button>();

    auto* chat = GameObject::Create("Chat", canvas)->AddComponent<ChatManager>();
    chat->myBalloon = GameObject::Create("MyBalloon", canvas);
    chat->opponentBalloon = GameObject::Create("OpponentBalloon", canvas);
    chat->myBalloon->transform().SetLocalScale(Vector3::zero());
    chat->opponentBalloon->transform().SetLocalScale(Vector3::zero());
    chat->myChatText = AddText("Text", chat->myBalloon);
    chat->opponentChatText = AddText("Text", chat->opponentBalloon);
    chat->toggle = GameObject::Create("ChatToggle", canvas)->AddComponent<Button>();

    MainLoop::Instance().RunFrame();  // every Start runs
  }

  // Resumes the match mid-round (no deal animation), the opponent to play.
  void Deal() {
    json start = {{"is_your_turn", false},   {"opponent_card_count", kOpponentHand},
                  {"is_reconnect", true},    {"my_points", 12},
                  {"opponent_points", 9},    {"game_point", 51},
                  {"opponent_chips", 125000}, {"my_chips", 48250},
                  {"opponent_name", "Ayşe K."}, {"my_name", "Ali Yılmaz"},
                  {"game_type", "normal"},   {"opponent_id", kOpponent},
                  {"game_prize", 1000},      {"match_id", "m-1"},
                  {"total_card_count", 40},  {"table_id", 2},
                  {"your_total_card", 14},   {"opponent_total_card", 10},
                  {"player_hand", kMyHand},  {"first_pile", Pile()}};
    EventBus::Instance().Post(CreateGameResponse(start));
    MainLoop::Instance().RunFrames(2);
  }

  // The opponent throws and takes the whole pile; the capture starts one second later.
  void OpponentCaptures() {
    json thrown = {{"thrown_user", kOpponent}, {"thrown_card", kThrownCard}, {"player_point", 14},
                   {"other_point", 12},        {"your_total_card", 14},      {"opponent_total_card", 54},
                   {"thrown_card_point", 0},   {"whose_collect", kOpponent}};
    EventBus::Instance().Post(ThrownCardResponse(thrown));
  }

  int CardObjects() const {
    return static_cast<int>(cm->myHand.size() + cm->opponentHand.size() + cm->pile.size());
  }
};

void TableFrameDuringCapture(benchmark::State& state) {
  const bool timersAtZero = state.range(0) == 1;
  Table table;
  bool cycleOver = true;
  long captures = 0;
  int cardsAtStart = 0;
  int tweensAtStart = 0;
  // The frame that lays out the capture and the one that frees the captured cards, apart.
  double startSeconds = 0, endSeconds = 0;
  long ends = 0;
  for (auto _ : state) {
    double seconds = 0;
    while (true) {
      if (cycleOver) {
        table.Build();
        table.Deal();
        // Both timers shown and running; at 0 once ten seconds have gone.
        EventBus::Instance().Post(PlayMyTimer(true));
        EventBus::Instance().Post(PlayOpponentTimer(true));
        MainLoop::Instance().RunFor(timersAtZero ? 10.5 : 0.5);
        table.OpponentCaptures();
        MainLoop::Instance().RunFor(0.85);
        // Both balloons open (0.3 s) as the capture starts.
        EventBus::Instance().Post(ChatMessageResponse("iyi oyunlar", true));
        EventBus::Instance().Post(ChatMessageResponse("sana da", false));
        cycleOver = false;
      }
      bool before = table.cm->IsPlayingAnimation();
      int cards = table.CardObjects();
      auto start = std::chrono::steady_clock::now();
      MainLoop::Instance().RunFrame();
      auto end = std::chrono::steady_clock::now();
      bool after = table.cm->IsPlayingAnimation();
      if (!before && after) {
        ++captures;
        cardsAtStart = cards;
        tweensAtStart = Tween::ActiveCount();
      }
      if (before && !after) {
        cycleOver = true;
        if (!table.cm->pile.empty()) {
          state.SkipWithError("the capture ended with cards left on the pile");
          break;
        }
      }
      if (before || after) {
        seconds = std::chrono::duration<double>(end - start).count();
        if (!before) startSeconds += seconds;
        if (!after) {
          endSeconds += seconds;
          ++ends;
        }
        break;
      }
    }
    state.SetIterationTime(seconds);
  }
  if (cardsAtStart != kCards) state.SkipWithError("the table did not hold 52 card objects when the capture started");
  state.counters["captures"] = static_cast<double>(captures);
  state.counters["frames_per_capture"] = captures ? static_cast<double>(state.iterations()) / captures : 0;
  state.counters["tweens_at_start"] = tweensAtStart;
  state.counters["start_frame_us"] = captures ? 1e6 * startSeconds / captures : 0;
  state.counters["end_frame_us"] = ends ? 1e6 * endSeconds / ends : 0;
  Scene::Reset();
  MainLoop::Instance().Reset();
  EventBus::Instance().Clear();
}

}  // namespace

BENCHMARK(TableFrameDuringCapture)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  // The run's log (the capture writes "Collect!") and preferences in a folder removed at the end.
  std::string pattern = (fs::temp_directory_path() / "zarvento-bench-XXXXXX").string();
  fs::path dir = mkdtemp(pattern.data());
  Application::SetPersistentDataPath(dir.string());
  PlayerPrefs::Open((dir / "prefs.db").string());
  Orvella::PersistentLog::Logger::Do();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PlayerPrefs::Close();
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
