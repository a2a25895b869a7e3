/*
 * Feeds server answers to the open-tables screen and checks what its ten slots show and what their
 * seat buttons send. SetLobbyTableList takes the raw answer: the first matches fill the slots in
 * order, and the remaining slots become offers to open a new table at a stake that rises with the
 * slot's position. A click on an occupied slot joins its match, and on an empty one creates a
 * match. The timed refresh and the play-now button are tested with the same recorder, which is
 * never answered, so tests hand in lists themselves.
 */
#include "lobby/TableAreaManager.h"

#include "lobby/LobbyFixture.h"
#include "lobby/LobbyTableView.h"
#include "platform/scene/Button.h"
#include "platform/scene/Image.h"

namespace {

// The open-tables screen with its ten slots, on a room of minimum 1000 and maximum 5000.
class TableAreaManagerTest : public LobbyFixture {
 protected:
  void SetUp() override {
    LobbyFixture::SetUp();
    LoadRooms({"Çaylak-100-1000", "Usta-1000-5000", "Kral-100000-500000"});
    // Empty slots derive their stakes from the current room, so one has to be chosen before a list
    // is set.
    TableManager::SetCurrentRoom(1);
    GameObject* root = GameObject::Create("Lobby");
    area = GameObject::Create("Tables", root);
    manager = root->AddComponent<TableAreaManager>();
    manager->area = area;
    manager->nm = &network;
    manager->playNow = GameObject::Create("PlayNow", root)->AddComponent<Button>();
    std::vector<LobbyTableView*> slots;
    for (int i = 0; i < 10; ++i) {
      GameObject* slot = GameObject::Create("Table" + std::to_string(i), area);
      auto* view = slot->AddComponent<LobbyTableView>();
      view->username = TextOn("Name", slot);
      view->pp = GameObject::Create("Picture", slot)->AddComponent<Image>();
      view->bet = TextOn("Bet", slot);
      view->points = TextOn("Points", slot);
      view->sitButtonLeft = GameObject::Create("SitLeft", slot)->AddComponent<Button>();
      view->sitButtonRight = GameObject::Create("SitRight", slot)->AddComponent<Button>();
      view->nm = &network;
      // As the image cache does: an empty address shows the default picture.
      view->getImage = [this](const std::string& url, Image* image) {
        image->sprite = url.empty() ? kDefaultPicture : "picture of " + url;
        // Only real addresses are recorded, so resetting a slot to the default picture does not
        // count as a download.
        if (!url.empty()) pictures.push_back(url);
      };
      slots.push_back(view);
    }
    manager->SetTableViews(slots);
    RunFrames(1);
  }

  // The label is an object dumped to a string inside the match, the way the screen expects it. The
  // whole is dumped as well, so that matches can be joined as text.
  static std::string Match(const std::string& id, std::int64_t bet, const std::string& name, int point) {
    nlohmann::json label = {{"bet", bet}, {"chip", 90000}, {"name", name}, {"pp", "http://pp/" + id}, {"point", point}};
    return nlohmann::json{{"match_id", id}, {"label", label.dump()}}.dump();
  }
  // The stakes 1200, 1201 and so on differ from those of the empty slots, so a slot that was not
  // emptied shows in BetParam.
  static std::string Answer(int tables) {
    std::string matches;
    for (int i = 0; i < tables; ++i)
      matches += (i ? "," : "") + Match("m" + std::to_string(i), 1200 + i, "Oyuncu" + std::to_string(i), 101);
    return "{\"matches\":[" + matches + "]}";
  }

  static constexpr const char* kDefaultPicture = "PP/defaultpp";

  LobbyTableView* Slot(int i) const { return manager->TableViews()[i]; }
  static bool Shown(Component* c) { return c->gameObject()->activeSelf(); }

  GameObject* area = nullptr;
  TableAreaManager* manager = nullptr;
  RecordingNetwork network;
  std::vector<std::string> pictures;
};

TEST_F(TableAreaManagerTest, EmptySlotsOfferRisingStakes) {
  manager->SetLobbyTableList("{\"matches\":[]}");
  for (int i = 0; i < 10; ++i) {
    // The step is a tenth of the room's range, (5000 - 1000) / 10 = 400, which gives slot 9 a
    // stake of 1000 + 9 * 400 = 4600.
    EXPECT_EQ(Slot(i)->BetParam(), 1000 + 400 * i) << i;
    EXPECT_EQ(Slot(i)->GamePoints(), 51);
    EXPECT_EQ(Slot(i)->points->text, "Bitiş Puanı : 51");
    EXPECT_FALSE(Shown(Slot(i)->username));
    EXPECT_TRUE(Shown(Slot(i)->sitButtonLeft));
  }
  EXPECT_EQ(Slot(9)->bet->text, "4,600");

  // The dearest room steps by nine tenths of its minimum.
  TableManager::SetCurrentRoom(2);
  manager->SetLobbyTableList("{}");
  // A tenth of this room's range would be only 40000, so the numbers tell the two rules apart. The
  // stakes may pass the room's maximum: slot 9 offers 910000 against 500000.
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Slot(i)->BetParam(), 100000 + 90000 * i) << i;
  EXPECT_EQ(Slot(9)->bet->text, "910,000");
}

TEST_F(TableAreaManagerTest, EitherSeatOfAnEmptySlotOpensATable) {
  // An empty string is not valid JSON and still leaves every slot usable as an empty one.
  manager->SetLobbyTableList("");
  Slot(3)->sitButtonLeft->Click();
  Slot(4)->sitButtonRight->Click();
  // Count compares the whole name, so calls recorded as "CreateMatch fromLobby" would not be
  // counted: the seats must pass false for that flag.
  ASSERT_EQ(network.Count("CreateMatch"), 2);
  ASSERT_EQ(network.calls.size(), 2u);
  EXPECT_EQ(network.calls[0].roomId, 1);
  // Slot 3 offers 1000 + 3 * 400, and slot 4 one step more.
  EXPECT_EQ(network.calls[0].bet, 2200);
  EXPECT_EQ(network.calls[0].point, 51);
  EXPECT_EQ(network.calls[1].bet, 2600);
  EXPECT_EQ(network.Count("JoinGame"), 0);
}

TEST_F(TableAreaManagerTest, OccupiedSlotJoinsItsMatch) {
  // Given the network, this also writes the overlay's posts into the call list, which is what lets
  // the order be checked below.
  LobbyEvents events(&network);
  manager->SetLobbyTableList("{\"matches\":[" + Match("abc", 12500, "Mehmet", 101) + "]}");
  LobbyTableView* slot = Slot(0);
  EXPECT_TRUE(Shown(slot->username));
  EXPECT_TRUE(Shown(slot->pp));
  EXPECT_FALSE(Shown(slot->sitButtonLeft));
  EXPECT_EQ(slot->username->text, "Mehmet");
  // An occupied slot shows the stake without digit grouping, unlike the "4,600" of an empty one.
  EXPECT_EQ(slot->bet->text, "12500");
  EXPECT_EQ(slot->points->text, "Bitiş Puanı : 101");
  EXPECT_EQ(pictures, std::vector<std::string>{"http://pp/abc"});

  slot->sitButtonRight->Click();
  ASSERT_EQ(network.calls.size(), 2u);
  // The overlay has to be up before the request leaves, so that it covers the wait for the answer.
  EXPECT_EQ(network.calls[0].name, "loading on");
  EXPECT_EQ(network.calls[1].name, "JoinGame");
  EXPECT_EQ(network.calls[1].gameId, "abc");
  EXPECT_EQ(network.calls[1].bet, 12500);
  EXPECT_EQ(network.Count("CreateMatch"), 0);
}

TEST_F(TableAreaManagerTest, EmptiedSlotNoLongerJoinsTheOldMatch) {
  manager->SetLobbyTableList("{\"matches\":[" + Match("abc", 12500, "Mehmet", 101) + "]}");
  manager->SetLobbyTableList("{\"matches\":[]}");
  Slot(0)->sitButtonRight->Click();
  EXPECT_EQ(network.Count("JoinGame"), 0);
  ASSERT_EQ(network.Count("CreateMatch"), 1);
  // Slot 0 is back at the room's minimum; the old match's 12500 must not leak into the new table.
  EXPECT_EQ(network.calls[0].bet, 1000);
  EXPECT_FALSE(Shown(Slot(0)->username));
  EXPECT_TRUE(Shown(Slot(0)->sitButtonLeft));
}

TEST_F(TableAreaManagerTest, EmptiedSlotClearsThePreviousPlayersPicture) {
  manager->SetLobbyTableList("{\"matches\":[" + Match("abc", 12500, "Mehmet", 101) + "]}");
  ASSERT_EQ(Slot(0)->pp->sprite, "picture of http://pp/abc");
  manager->SetLobbyTableList("{\"matches\":[]}");
  // The picture is replaced and not merely hidden, so the next player in this slot does not
  // briefly appear with the old face.
  EXPECT_EQ(Slot(0)->pp->sprite, kDefaultPicture);
  EXPECT_EQ(pictures, std::vector<std::string>{"http://pp/abc"});
}

TEST_F(TableAreaManagerTest, TwelveOpenTablesShowTheFirstTen) {
  manager->SetLobbyTableList(Answer(12));
  for (int i = 0; i < 10; ++i) EXPECT_EQ(Slot(i)->GameId(), "m" + std::to_string(i)) << i;
  EXPECT_EQ(Slot(9)->username->text, "Oyuncu9");

  // Fewer tables next time: the rest of the slots become empty.
  manager->SetLobbyTableList(Answer(3));
  EXPECT_EQ(Slot(2)->GameId(), "m2");
  EXPECT_EQ(Slot(3)->GameId(), "");
  // Position 3 gives 1000 + 3 * 400 again; the value left from the earlier list would be 1203.
  EXPECT_EQ(Slot(3)->BetParam(), 2200);
}

TEST_F(TableAreaManagerTest, UnreadableAnswersEmptyEverySlot) {
  // No text, text that is not JSON, a wrong outer type, and two wrong types for the list itself.
  for (const char* answer : {"", "not json", "[1,2]", "{\"matches\":7}", "{\"matches\":null}"}) {
    // Filled afresh for every answer, since slots that were already empty would prove nothing.
    manager->SetLobbyTableList(Answer(2));
    manager->SetLobbyTableList(answer);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(Slot(i)->GameId(), "") << answer << " " << i;
  }
}

TEST_F(TableAreaManagerTest, RefreshRunsEveryFiveSecondsOnlyWhileShown) {
  RunFor(12);
  EXPECT_EQ(network.Count("ListMatches"), 0);

  manager->Show();
  EXPECT_TRUE(manager->IsActive());
  ASSERT_EQ(network.Count("ListMatches"), 1);
  EXPECT_EQ(network.calls[0].roomId, 1);
  // Just short of the five-second period, then just past it at 5.1 s.
  RunFor(4.9);
  EXPECT_EQ(network.Count("ListMatches"), 1);
  RunFor(0.2);
  EXPECT_EQ(network.Count("ListMatches"), 2);

  // Shown again: one refresh, started over.
  manager->Show();
  EXPECT_EQ(network.Count("ListMatches"), 3);
  // The restarted refresh fires 5 and 10 s after the second Show, which makes five calls. Had the
  // first one kept running, it would add calls at 4.9 and 9.9 s and the count would be seven.
  RunFor(10.1);
  EXPECT_EQ(network.Count("ListMatches"), 5);

  manager->Hide();
  EXPECT_FALSE(manager->IsActive());
  EXPECT_FALSE(area->activeSelf());
  RunFor(30);
  EXPECT_EQ(network.Count("ListMatches"), 5);
}

TEST_F(TableAreaManagerTest, PlayNowSearchesTheCurrentRoomAtTheLastTargetScore) {
  TableManager::SetCurrentPoint(21);
  manager->playNow->Click();
  ASSERT_EQ(network.calls.size(), 1u);
  EXPECT_EQ(network.calls[0].name, "FindMatch");
  EXPECT_EQ(network.calls[0].roomId, 1);
  // The score comes from the shared current point, not from a slot; slots play to 51 by default.
  EXPECT_EQ(network.calls[0].point, 21);
}

}  // namespace
