// The match-state messages on their way in:
//  - a frame arriving on the socket until its event is posted on the main loop: through the real
//    WebSocket client against a local test server on loopback (network thread, dispatcher, one
//    main-loop frame, ResponseFactory), and through the scripted socket's frame injection (the
//    same path on one thread, without the transport);
//  - ResponseFactory alone (the log line, the read, the posts), the share of the main loop;
//  - reading a CreateGameResponse from its JSON text, beside simdjson reading the same fields of
//    the same text.
// arg 0: opcode 2, a match start (CreateGameResponse); arg 1: opcode 3, a capture
// (ThrownCardResponse).
#include <benchmark/benchmark.h>
#include <simdjson.h>
#include <stdlib.h>

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "Protocol.h"
#include "core/UserModelManager.h"
#include "core/persistentlog/Logger.h"
#include "core/TableManager.h"
#include "net/CreateGameResponse.h"
#include "net/MessageReader.h"
#include "net/NetworkManager.h"
#include "net/ThrownCardResponse.h"
#include "platform/bus/EventBus.h"
#include "platform/gameserver/Client.h"
#include "platform/gameserver/ScriptedClient.h"
#include "platform/loop/MainLoop.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Scene.h"
#include "platform/services/PlatformServices.h"
#include "platform/settings/Application.h"
#include "support/TestServer.h"

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

// What the server sends when a bot match starts (its own key order and kinds of values).
const std::string kMatchStart =
    R"({"is_your_turn":true,"opponent_card_count":4,"is_reconnect":false,"my_points":0,)"
    R"("opponent_points":0,"game_point":51,"opponent_chips":125000,"my_chips":48250,)"
    R"("opponent_name":"Ayşe K.","my_name":"Ali Yılmaz","game_type":"normal","opponent_id":"bot-17",)"
    R"("game_prize":1000,"my_profile_url":"https://pictures.example.com/u/3f9a1c/large.jpg",)"
    R"("opponent_profile_url":"https://pictures.example.com/bots/17.jpg",)"
    R"("match_id":"5c1f0e1a-7b7e-4c61-9a43-6a2f3d8e9b10","total_card_count":8,"table_id":2,)"
    R"("your_total_card":0,"opponent_total_card":0,"player_hand":[17,5,30,44],"first_pile":[1,2,3,40],)"
    R"("bot_name":"Ayşe K.","bot_chip":125000,"bot_win_count":12,"bot_lose_count":9,"bot_total_count":21})";

// A capture by the opponent.
const std::string kThrow =
    R"({"thrown_user":"bot-17","thrown_card":30,"player_point":3,"other_point":5,"your_total_card":10,)"
    R"("opponent_total_card":6,"thrown_card_point":0,"whose_collect":"bot-17"})";

const std::string kMatchId = "5c1f0e1a-7b7e-4c61-9a43-6a2f3d8e9b10";

// The frame as the server writes it: the message text inside a match_data envelope.
std::string Frame(std::int64_t opCode, const std::string& data) {
  return json{{Protocol::kMatchData, {{"match_id", kMatchId}, {"op_code", opCode}, {"data", data}}}}.dump();
}

json LoginData() {
  return {{"user_data",
           {{"chip", 48250},
            {"user_name", "Ali Yılmaz"},
            {"daily_bonus", 0},
            {"tables", {"Çaylak-100-1000", "Usta-1000-5000", "Kral-10000-50000"}},
            {"data", {{{"user_id", "u1"}, {"create_time", "1700000000"}, {"value", {{"wins", 1}, {"lost", 2}}}}}}}},
          {"user_value", {{"is_buyer", false}}}};
}

// Counts the events the messages become.
struct Arrivals {
  long games = 0;
  long throws = 0;
  Arrivals() {
    EventBus::Instance().Subscribe(this, &Arrivals::OnGame);
    EventBus::Instance().Subscribe(this, &Arrivals::OnThrow);
  }
  ~Arrivals() { EventBus::Instance().UnsubscribeAll(this); }
  void OnGame(const CreateGameResponse&) { ++games; }
  void OnThrow(const ThrownCardResponse&) { ++throws; }
  long Count(bool isMatchStart) const { return isMatchStart ? games : throws; }
};

void ResetWorld() {
  Scene::Reset();
  MainLoop::Instance().Reset();
  MainThreadDispatcher::Clear();
  EventBus::Instance().Clear();
  UserModelManager::Reset();
  TableManager::Reset();
}

NetworkManager* StartManager(std::shared_ptr<IClient> client) {
  NetworkManager* nm = GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
  nm->UseClient(std::move(client));
  return nm;
}

// Frames without advancing the virtual clock until `done`, or false after `wallSeconds`.
template <class F>
bool SpinUntil(F done, double wallSeconds) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    MainLoop::Instance().RunFrame(0.0f);
  }
  return true;
}

void WebSocketFrameToEvent(benchmark::State& state) {
  const bool isMatchStart = state.range(0) == 0;
  const std::string frame = isMatchStart ? Frame(Protocol::OpCode::kMatchStart, kMatchStart)
                                         : Frame(Protocol::OpCode::kThrowAccepted, kThrow);
  ResetWorld();
  TestServer server;
  server.Serve("/v1/auth/device",
               {200, R"({"token":"t-1","user_id":"u1","username":"ali","created":true,"create_time":10,"expire_time":4000000000})",
                "application/json"});
  server.AnswerRpc("get_login_data", LoginData().dump());
  server.AnswerRpc("rc", "[{}]");
  server.AnswerRpc("ccu", R"({"ccu": 12})");
  auto client = Client::FromUrl(server.Url(), "defaultkey");
  if (!client) {
    state.SkipWithError("no client for the test server");
    return;
  }
  NetworkManager* nm = StartManager(std::shared_ptr<IClient>(std::move(client.value())));
  Arrivals arrivals;
  // Connected, signed in, and the match-state handler set.
  bool ready = SpinUntil([&] { return nm->IsConnected() && UserModelManager::UserId() == "u1"; }, 20);
  std::shared_ptr<TestSocketPeer> peer = ready && !server.Peers().empty() ? server.Peers().back() : nullptr;
  if (peer) {
    peer->Send(frame);
    long before = arrivals.Count(isMatchStart);
    ready = SpinUntil([&] { return arrivals.Count(isMatchStart) > before; }, 5);
  }
  if (!ready || !peer) {
    state.SkipWithError("the client did not connect to the test server, or the frame did not arrive");
  } else {
    for (auto _ : state) {
      long before = arrivals.Count(isMatchStart);
      peer->Send(frame);
      while (arrivals.Count(isMatchStart) == before) MainLoop::Instance().RunFrame(0.0f);
    }
    state.counters["frame_bytes"] = static_cast<double>(frame.size());
  }
  if (auto socket = nm->GameSocket()) {
    auto closed = socket->Close();
    SpinUntil([&] { return closed.IsDone(); }, 5);
  }
  ResetWorld();
}

void ScriptedFrameToEvent(benchmark::State& state) {
  const bool isMatchStart = state.range(0) == 0;
  const std::string frame = isMatchStart ? Frame(Protocol::OpCode::kMatchStart, kMatchStart)
                                         : Frame(Protocol::OpCode::kThrowAccepted, kThrow);
  ResetWorld();
  auto client = std::make_shared<ScriptedClient>();
  client->SetAuthResult(Session("t-1", "u1", "ali", true, 10, 4'000'000'000));
  client->NextSocket().AnswerRpc("get_login_data", LoginData().dump());
  client->NextSocket().AnswerRpc("rc", "[{}]");
  client->NextSocket().AnswerRpc("ccu", R"({"ccu": 12})");
  NetworkManager* nm = StartManager(client);
  Arrivals arrivals;
  MainLoop::Instance().RunFor(0.1);
  std::shared_ptr<ScriptedSocket> socket = client->LastSocket();
  if (!socket || !nm->IsConnected()) {
    state.SkipWithError("the manager did not connect to the scripted socket");
    ResetWorld();
    return;
  }
  long before = arrivals.Count(isMatchStart);
  for (auto _ : state) {
    socket->InjectFrame(frame);
    MainLoop::Instance().RunFrame(0.0f);
  }
  if (arrivals.Count(isMatchStart) - before != static_cast<long>(state.iterations()))
    state.SkipWithError("not every injected frame became its event");
  state.counters["frame_bytes"] = static_cast<double>(frame.size());
  ResetWorld();
}

// ResponseFactory alone, on the main loop: the log line, the read and the posts.
void ResponseFactoryOnly(benchmark::State& state) {
  const bool isMatchStart = state.range(0) == 0;
  MatchState message;
  message.matchId = kMatchId;
  message.opCode = isMatchStart ? Protocol::OpCode::kMatchStart : Protocol::OpCode::kThrowAccepted;
  message.data = isMatchStart ? kMatchStart : kThrow;
  ResetWorld();
  NetworkManager* nm = GameObject::Create("NetworkManager")->AddComponent<NetworkManager>();
  Arrivals arrivals;
  for (auto _ : state) nm->ResponseFactory(message);
  if (arrivals.Count(isMatchStart) != static_cast<long>(state.iterations()))
    state.SkipWithError("not every message became its event");
  ResetWorld();
}

// --- reading a CreateGameResponse ---------------------------------------------------------------

// The same fields as CreateGameResponse, read by simdjson's on-demand parser into the same kinds
// of values (names stripped of control characters, chips and the bot's counts as decimal text,
// cards capped at 52).
// Unlike MessageReader it takes only the value kinds the server sends: no numbers as text.
struct SimdMatchStart {
  bool isMyTurn = false;
  int opponentCardCount = 0, myPoints = 0, opponentPoints = 0, gamePoint = 0, totalCardCount = 0;
  bool isReconnect = false;
  std::string opponentChips = "0", myChips = "0";
  std::string opponentName, myName, gameType, opponentId, myProfileUrl, opponentProfileUrl, matchId;
  std::int64_t gamePrize = 0;
  int tableId = -1, myCollectCardCount = 0, opponentCollectCardCount = 0;
  std::vector<int> cardList, pileList;
  bool hasBot = false;
  std::string botName, botChip, botWins, botLosses, botTotal, botImageUrl;
};

bool SimdRead(simdjson::ondemand::parser& parser, const simdjson::padded_string& text, SimdMatchStart& out) {
  simdjson::ondemand::document doc;
  if (parser.iterate(text).get(doc)) return false;
  simdjson::ondemand::object object;
  if (doc.get_object().get(object)) return false;
  auto integer = [&](const char* key, auto& field) {
    std::int64_t v;
    if (!object.find_field_unordered(key).get_int64().get(v)) field = static_cast<std::decay_t<decltype(field)>>(v);
  };
  auto boolean = [&](const char* key, bool& field) {
    bool v;
    if (!object.find_field_unordered(key).get_bool().get(v)) field = v;
  };
  auto string = [&](const char* key, std::string& field) {
    std::string_view v;
    if (!object.find_field_unordered(key).get_string().get(v)) field.assign(v);
  };
  auto name = [&](const char* key, std::string& field) {
    std::string_view v;
    if (!object.find_field_unordered(key).get_string().get(v)) field = MessageReader::StripControlCharacters(v);
  };
  // Chips and the bot's counts: numbers kept as decimal text.
  auto decimal = [&](const char* key, std::string& field) {
    std::int64_t v;
    if (!object.find_field_unordered(key).get_int64().get(v)) field = std::to_string(v);
  };
  auto cards = [&](const char* key, std::vector<int>& field) {
    simdjson::ondemand::array array;
    if (object.find_field_unordered(key).get_array().get(array)) return;
    for (auto element : array) {
      if (field.size() == MessageReader::kMaxCards) break;
      std::int64_t v;
      field.push_back(element.get_int64().get(v) ? 0 : static_cast<int>(v));
    }
  };
  boolean("is_your_turn", out.isMyTurn);
  integer("opponent_card_count", out.opponentCardCount);
  boolean("is_reconnect", out.isReconnect);
  integer("my_points", out.myPoints);
  integer("opponent_points", out.opponentPoints);
  integer("game_point", out.gamePoint);
  decimal("opponent_chips", out.opponentChips);
  decimal("my_chips", out.myChips);
  name("opponent_name", out.opponentName);
  name("my_name", out.myName);
  string("game_type", out.gameType);
  string("opponent_id", out.opponentId);
  integer("game_prize", out.gamePrize);
  string("my_profile_url", out.myProfileUrl);
  string("opponent_profile_url", out.opponentProfileUrl);
  string("match_id", out.matchId);
  integer("total_card_count", out.totalCardCount);
  std::int64_t tableId;
  if (!object.find_field_unordered("table_id").get_int64().get(tableId)) out.tableId = static_cast<int>(tableId) - 1;
  integer("your_total_card", out.myCollectCardCount);
  integer("opponent_total_card", out.opponentCollectCardCount);
  cards("player_hand", out.cardList);
  cards("first_pile", out.pileList);
  std::string_view botName;
  out.hasBot = !object.find_field_unordered("bot_name").get_string().get(botName);
  if (out.hasBot) {
    out.botName = MessageReader::StripControlCharacters(botName);
    decimal("bot_chip", out.botChip);
    decimal("bot_win_count", out.botWins);
    decimal("bot_lose_count", out.botLosses);
    decimal("bot_total_count", out.botTotal);
    out.botImageUrl = out.opponentProfileUrl;
  }
  return true;
}

// Both readers must agree on what they read, or the comparison means nothing.
bool SameReading(const CreateGameResponse& a, const SimdMatchStart& b) {
  return a.IsMyTurn() == b.isMyTurn && a.GetOpponentCardCount() == b.opponentCardCount &&
         a.IsReconnect() == b.isReconnect && a.MyPoints() == b.myPoints && a.OpponentPoints() == b.opponentPoints &&
         a.GamePoint() == b.gamePoint && a.OpponentChips() == b.opponentChips && a.MyChips() == b.myChips &&
         a.OpponentName() == b.opponentName && a.MyName() == b.myName && a.GameType() == b.gameType &&
         a.OpponentId() == b.opponentId && a.GamePrize() == b.gamePrize && a.MyProfileUrl() == b.myProfileUrl &&
         a.OpponentProfileUrl() == b.opponentProfileUrl && a.MatchId() == b.matchId &&
         a.TotalCardCount() == b.totalCardCount && a.TableId() == b.tableId &&
         a.MyCollectCardCount() == b.myCollectCardCount &&
         a.OpponentCollectCardCount() == b.opponentCollectCardCount && a.GetCardList() == b.cardList &&
         a.GetPileList() == b.pileList && a.BotModel().has_value() == b.hasBot && b.hasBot &&
         a.BotModel()->Username() == b.botName && a.BotModel()->Chip() == b.botChip &&
         a.BotModel()->WinCount() == b.botWins && a.BotModel()->LoseCount() == b.botLosses &&
         a.BotModel()->TotalCount() == b.botTotal && a.BotModel()->ImageUrl() == b.botImageUrl;
}

void CreateGameResponseRead(benchmark::State& state) {
  for (auto _ : state) {
    auto response = CreateGameResponse::Read(kMatchStart);
    benchmark::DoNotOptimize(response);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMatchStart.size()));
}

// The nlohmann parse alone: the part of the read above that is not the field reading.
void NlohmannParseOnly(benchmark::State& state) {
  for (auto _ : state) {
    auto object = MessageReader::ParseObject(kMatchStart);
    benchmark::DoNotOptimize(object);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMatchStart.size()));
}

// The text comes as a std::string off the socket, so the copy into simdjson's padded buffer counts.
void SimdjsonRead(benchmark::State& state) {
  simdjson::ondemand::parser parser;
  {
    SimdMatchStart check;
    simdjson::padded_string padded(kMatchStart);
    auto ours = CreateGameResponse::Read(kMatchStart);
    if (!SimdRead(parser, padded, check) || !ours || !SameReading(*ours, check)) {
      state.SkipWithError("simdjson and CreateGameResponse read the message differently");
      return;
    }
  }
  for (auto _ : state) {
    SimdMatchStart out;
    simdjson::padded_string padded(kMatchStart);
    bool ok = SimdRead(parser, padded, out);
    benchmark::DoNotOptimize(ok);
    benchmark::DoNotOptimize(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kMatchStart.size()));
}

}  // namespace

BENCHMARK(WebSocketFrameToEvent)->Arg(0)->Arg(1)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK(ScriptedFrameToEvent)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(ResponseFactoryOnly)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);
BENCHMARK(CreateGameResponseRead)->Unit(benchmark::kMicrosecond);
BENCHMARK(NlohmannParseOnly)->Unit(benchmark::kMicrosecond);
BENCHMARK(SimdjsonRead)->Unit(benchmark::kMicrosecond);

int main(int argc, char** argv) {
  // The run's log (ResponseFactory writes a line per message) and preferences in a folder
  // removed at the end.
  std::string pattern = (fs::temp_directory_path() / "zarvento-bench-XXXXXX").string();
  fs::path dir = mkdtemp(pattern.data());
  Application::SetPersistentDataPath(dir.string());
  Application::SetDeviceUniqueIdentifier("bench-device-0123456789");
  PlayerPrefs::Open((dir / "prefs.db").string());
  Orvella::PersistentLog::Logger::Do();
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  PlayerPrefs::Close();
  PlatformServices::Reset();
  std::error_code ec;
  fs::remove_all(dir, ec);
  return 0;
}
