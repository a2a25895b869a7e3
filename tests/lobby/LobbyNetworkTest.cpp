// The lobby screens against the real NetworkManager and the scripted game server.
#include "LobbyNetwork.h"

#include "core/events/InsufficientChipEvent.h"
#include "core/events/LoadingEvent.h"
#include "lobby/CreateTableManager.h"
#include "lobby/GameSelectionManager.h"
#include "lobby/LobbyTableView.h"
#include "lobby/MatchmakingManager.h"
#include "lobby/TableAreaManager.h"
#include "net/NetworkManagerFixture.h"
#include "platform/scene/Button.h"
#include "platform/scene/Image.h"
#include "platform/scene/Slider.h"
#include "platform/scene/Text.h"

namespace nmtest {
namespace {

class LobbyNetworkTest : public NetworkManagerFixture {
 protected:
  void SetUp() override {
    NetworkManagerFixture::SetUp();
    // Scripted before StartManager, so an answer is ready whenever a test sends the call.
    Server().AnswerRpc("findcommon", "m-1");
    Server().AnswerRpc("create_match", "m-2");
    Server().Answer("match_join", {{"match_id", "m-1"}, {"presences", nlohmann::json::array()}});
  }

  // The open-tables screen with ten bare slots, linked both ways to the manager.
  void BuildOpenTables() {
    GameObject* root = GameObject::Create("Lobby");
    area = GameObject::Create("Tables", root);
    tableArea = root->AddComponent<TableAreaManager>();
    tableArea->area = area;
    tableArea->nm = &lobby;
    std::vector<LobbyTableView*> slots;
    // Picture and points fields stay unset on these slots; the tests here read only the name, the
    // stake and the match id.
    for (int i = 0; i < 10; ++i) {
      GameObject* slot = GameObject::Create("Table" + std::to_string(i), area);
      auto* view = slot->AddComponent<LobbyTableView>();
      view->username = GameObject::Create("Name", slot)->AddComponent<Text>();
      view->bet = GameObject::Create("Bet", slot)->AddComponent<Text>();
      view->sitButtonLeft = GameObject::Create("SitLeft", slot)->AddComponent<Button>();
      view->sitButtonRight = GameObject::Create("SitRight", slot)->AddComponent<Button>();
      view->nm = &lobby;
      slots.push_back(view);
    }
    tableArea->SetTableViews(slots);
    // The other half of the link: the screen asks through the lobby adapter, and the manager hands
    // the answer back through this pointer.
    nm->tam = tableArea;
  }

  // Holds no manager until a test has run StartManager and assigns a new value. The assignment
  // keeps the object's address, so screens that were given &lobby go on pointing at the right
  // adapter.
  LobbyNetwork lobby{nullptr};
  GameObject* area = nullptr;
  TableAreaManager* tableArea = nullptr;
};

TEST_F(LobbyNetworkTest, OpenTablesComeFromTheServerAndASeatJoins) {
  nlohmann::json label = {{"bet", 1500}, {"chip", 9000}, {"name", "Veli"}, {"pp", ""}, {"point", 21}};
  // The label is JSON text inside JSON: it is dumped to a string here, and the whole answer is
  // dumped again below, so the screen has to parse twice.
  nlohmann::json answer = {{"matches", {{{"match_id", "open-7"}, {"label", label.dump()}}}}};
  Server().AnswerRpc("list_match", answer.dump());
  StartManager();
  lobby = LobbyNetwork(nm);
  BuildOpenTables();
  TableManager::SetCurrentRoom(1);

  // Show sends the first request at once; the short run after it lets the answer travel back and
  // fill the slots.
  tableArea->Show();
  Run(0.1);
  ASSERT_EQ(Socket().SentRpcPayloads("list_match").size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(*Socket().SentRpcPayloads("list_match")[0]), (nlohmann::json{{"id", 1}}));
  LobbyTableView* slot = tableArea->TableViews()[0];
  EXPECT_EQ(slot->GameId(), "open-7");
  EXPECT_EQ(slot->username->text, "Veli");
  // Only one match came back, so slot 1 is empty and offers a stake derived from its position.
  EXPECT_EQ(tableArea->TableViews()[1]->BetParam(), 1400);  // 1000 + (5000 - 1000) / 10

  slot->sitButtonRight->Click();
  Run(0.1);
  EXPECT_EQ(JoinedMatchIds(), std::vector<std::string>{"open-7"});

  // The runs add up to 5.2 s since Show, just past one refresh period of five seconds, hence a
  // second request.
  Run(5);
  EXPECT_EQ(Socket().SentRpcPayloads("list_match").size(), 2u);
  tableArea->Hide();
  // Four more requests would fall into these 20 s if hiding did not stop the refresh.
  Run(20);
  EXPECT_EQ(Socket().SentRpcPayloads("list_match").size(), 2u);
}

TEST_F(LobbyNetworkTest, RefusedTableLeavesTheLoadingOverlayHidden) {
  AnswerLogin(LoginData(50));
  StartManager();
  lobby = LobbyNetwork(nm);
  TableManager::SetCurrentRoom(0);  // minimum 100: more than the player has

  GameObject* root = GameObject::Create("Dialog");
  auto* dialog = root->AddComponent<CreateTableManager>();
  dialog->area = GameObject::Create("Area", root);
  dialog->betSlider = GameObject::Create("Slider", dialog->area)->AddComponent<Slider>();
  dialog->pointText = GameObject::Create("Point", dialog->area)->AddComponent<Text>();
  dialog->nm = &lobby;
  // Gives the dialog its first frame with all references set, before it is shown.
  Run(0.1);
  dialog->Show();

  // The recorders are created after Show, so they hold only what CreateTable causes.
  Recorder<LoadingEvent> loading;
  Recorder<InsufficientChipEvent> insufficient;
  dialog->CreateTable();
  Run(0.1);
  EXPECT_EQ(insufficient.count(), 1u);
  // Guards last(), which needs at least one event. Only the final state of the overlay matters: it
  // may have been switched on before the refusal.
  ASSERT_FALSE(loading.events.empty());
  EXPECT_FALSE(loading.last().IsActive());
  // The refusal is made on the client's side; the server never hears of the table.
  EXPECT_TRUE(Socket().SentRpcPayloads("create_match").empty());
}

TEST_F(LobbyNetworkTest, ChosenTargetScoreStartsTheSearchScreen) {
  StartManager();
  lobby = LobbyNetwork(nm);
  GameObject* root = GameObject::Create("Screens");
  auto* chooser = root->AddComponent<GameSelectionManager>();
  chooser->area = GameObject::Create("Chooser", root);
  chooser->twentyOne = GameObject::Create("21", chooser->area)->AddComponent<Button>();
  chooser->nm = &lobby;
  auto* matchmaking = root->AddComponent<MatchmakingManager>();
  matchmaking->area = GameObject::Create("Matchmaking", root);
  // Only the area is hidden. The component sits on the root, which stays active, so it can still
  // react to the start of a search.
  matchmaking->area->SetActive(false);
  matchmaking->matchChip = GameObject::Create("Stake", matchmaking->area)->AddComponent<Text>();
  Run(0.1);

  chooser->Show(1);
  chooser->twentyOne->Click();
  // Checked before the loop runs again: the click itself opens the search screen, without waiting
  // for the server's answer.
  EXPECT_TRUE(matchmaking->IsActive());
  EXPECT_EQ(matchmaking->matchChip->text, "1,000");
  Run(0.1);
  // This call sends both numbers as strings, unlike list_match, whose id is a plain number. Using
  // at(0) makes a request that was never sent fail with an exception rather than read past the
  // end.
  EXPECT_EQ(nlohmann::json::parse(*Socket().SentRpcPayloads("findcommon").at(0)),
            (nlohmann::json{{"id", "1"}, {"point", "21"}}));
  EXPECT_FALSE(chooser->area->activeSelf());
}

}  // namespace
}  // namespace nmtest
