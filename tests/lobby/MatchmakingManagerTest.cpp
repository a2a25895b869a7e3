/*
 * Plays the matchmaking screen on a simulated clock, from the start of a search to the opening of
 * the table. Tests post the bus events that the network would post, run the loop for a set time,
 * and read the screen's fields and the counted sounds and events. A search spins the opponent's
 * picture; a found opponent slows it for two seconds, then the name and emblem appear, and about
 * three seconds later the match starts. A failure must cut this sequence at any point and leave
 * nothing running.
 */
#include "lobby/MatchmakingManager.h"

#include <set>

#include "core/events/MatchmakingFailedEvent.h"
#include "core/events/StartMatchmakingEvent.h"
#include "core/utils/ChipUtils.h"
#include "lobby/LobbyFixture.h"
#include "net/CreateGameResponse.h"
#include "platform/scene/Image.h"

namespace {

// The matchmaking screen, searching the second room (stake 25000) for a player of 1.5M chips.
class MatchmakingManagerTest : public LobbyFixture {
 protected:
  void SetUp() override {
    LobbyFixture::SetUp();
    events.Listen();
    LoadRooms({"Çaylak-1000-5000", "Usta-25000-100000", "Kral-1000000-5000000"});
    SignIn(1'500'000, "Ayşe");
    GameObject* root = GameObject::Create("Matchmaking");
    area = GameObject::Create("Area", root);
    area->SetActive(false);
    manager = root->AddComponent<MatchmakingManager>();
    manager->area = area;
    manager->myPP = GameObject::Create("MyPP", area)->AddComponent<Image>();
    manager->opponentPP = GameObject::Create("OpponentPP", area)->AddComponent<Image>();
    manager->vs = GameObject::Create("Vs", area);
    // The emblem is hidden by scale, not by its active flag, so it has to start at zero for the
    // growth to be seen.
    manager->vs->transform().SetLocalScale(Vector3::zero());
    manager->myName = TextOn("MyName", area);
    manager->myChips = TextOn("MyChips", area);
    manager->opponentName = TextOn("OpponentName", area);
    manager->opponentChips = TextOn("OpponentChips", area);
    manager->matchChip = TextOn("MatchChip", area);
    for (int i = 0; i < 3; ++i) manager->roomIcons.push_back(GameObject::Create("Icon" + std::to_string(i), area));
    // Answers at once and marks the sprite with its address, so a test can tell a loaded picture
    // from a stock one.
    manager->getImage = [this](const std::string& url, Image* image) {
      loaded.push_back(url);
      image->sprite = "downloaded:" + url;
    };
    RunFrames(1);
  }

  // The current room is set before the event is posted, so both name the same room when the screen
  // looks up the stake and icon.
  void StartSearch(int room = 1) {
    TableManager::SetCurrentRoom(room);
    EventBus::Instance().Post(StartMatchmakingEvent(room));
  }
  // An ordinary found match whose fields can be added to or replaced by extra. The chips are a
  // string, and the screen has to group their digits itself.
  static CreateGameResponse Found(nlohmann::json extra = nlohmann::json::object()) {
    nlohmann::json m = {{"opponent_name", "Mehmet"}, {"opponent_chips", "1234567"},
                        {"opponent_profile_url", "http://pp/mehmet"}, {"game_type", "common"}};
    m.update(extra);
    return CreateGameResponse(m);
  }
  float VsScale() const { return manager->vs->transform().localScale().x; }
  std::string OpponentPicture() const { return manager->opponentPP->sprite; }

  GameObject* area = nullptr;
  MatchmakingManager* manager = nullptr;
  std::vector<std::string> loaded;
  LobbyEvents events;
};

TEST_F(MatchmakingManagerTest, SearchShowsOwnPlateStakeAndRoomIcon) {
  StartSearch();
  EXPECT_TRUE(manager->IsActive());
  EXPECT_EQ(manager->myName->text, "Ayşe");
  EXPECT_EQ(manager->myChips->text, Utils::ChipUtils::FormatChip(1'500'000));
  EXPECT_EQ(manager->matchChip->text, "25,000");
  EXPECT_FALSE(manager->roomIcons[0]->activeSelf());
  EXPECT_TRUE(manager->roomIcons[1]->activeSelf());
  EXPECT_FALSE(manager->roomIcons[2]->activeSelf());
  EXPECT_EQ(loaded.size(), 1u);  // the own picture
}

TEST_F(MatchmakingManagerTest, SlotTicksThroughTheShuffledStockPictures) {
  // Fifty entries that contain each of the fifty names prove a permutation: no picture is missing
  // or doubled. The order is random, so the test compares with the list itself and not with fixed
  // names.
  const auto& list = manager->PpList();
  ASSERT_EQ(list.size(), 50u);
  std::set<std::string> names(list.begin(), list.end());
  for (int i = 0; i < 50; ++i) EXPECT_EQ(names.count("PP/" + std::to_string(i)), 1u) << i;

  StartSearch();
  EXPECT_EQ(events.ticks, 0);
  // The first change comes one full interval after the start, not at once. The extra 0.01 s keeps
  // every later check clear of a tick's edge: 0.11, 0.21 and 1.01 s give 1, 2 and 10 ticks.
  RunFor(0.11);
  EXPECT_EQ(events.ticks, 1);
  EXPECT_EQ(OpponentPicture(), list[0]);
  RunFor(0.1);
  EXPECT_EQ(events.ticks, 2);
  EXPECT_EQ(OpponentPicture(), list[1]);
  RunFor(0.8);
  EXPECT_EQ(events.ticks, 10);
  EXPECT_EQ(OpponentPicture(), list[9]);
}

TEST_F(MatchmakingManagerTest, FoundOpponentSlowsTheSlotThenOpensTheTable) {
  StartSearch();
  RunFor(1.0);
  EventBus::Instance().Post(Found());
  // Finding the opponent does not change the pace by itself. The steps follow at half-second
  // intervals: 0.1, then 0.25, 0.4 and 0.8 s for each picture.
  EXPECT_DOUBLE_EQ(manager->PpChangeTime(), 0.1);
  RunFor(0.51);
  EXPECT_DOUBLE_EQ(manager->PpChangeTime(), 0.25);
  RunFor(0.5);
  EXPECT_DOUBLE_EQ(manager->PpChangeTime(), 0.4);
  RunFor(0.5);
  EXPECT_DOUBLE_EQ(manager->PpChangeTime(), 0.8);
  EXPECT_TRUE(manager->IsMatchmaking());
  EXPECT_EQ(manager->opponentName->text, "");  // not before the slot stops
  EXPECT_EQ(events.found, 0);

  RunFor(0.5);  // two seconds after the opponent was found
  EXPECT_FALSE(manager->IsMatchmaking());
  EXPECT_EQ(events.found, 1);
  RunFor(0.81);  // the last picture's wait ends at most one change time later
  EXPECT_EQ(manager->opponentName->text, "Mehmet");
  EXPECT_EQ(manager->opponentChips->text, "1,234,567");
  EXPECT_EQ(OpponentPicture(), "downloaded:http://pp/mehmet");
  EXPECT_NEAR(VsScale(), 1.0f, 1e-4);
  // Taken after the last wait has run out, so any further tick would come from a slot that did not
  // stop.
  int ticks = events.ticks;
  RunFor(1);
  EXPECT_EQ(events.ticks, ticks);  // the slot has stopped
  EXPECT_EQ(events.startMatch, 0);
  EXPECT_TRUE(manager->IsActive());

  RunFor(1.3);  // three seconds after the stop
  EXPECT_EQ(events.startMatch, 1);
  EXPECT_FALSE(manager->IsActive());
  // Closing puts back all that the search changed, including the pace, so that the next search
  // does not begin slow or with the old opponent on show.
  EXPECT_FLOAT_EQ(VsScale(), 0);
  EXPECT_EQ(manager->opponentName->text, "");
  EXPECT_EQ(manager->opponentChips->text, "");
  EXPECT_EQ(OpponentPicture(), manager->defaultSprite);
  EXPECT_DOUBLE_EQ(manager->PpChangeTime(), 0.1);
}

TEST_F(MatchmakingManagerTest, MatchesWithoutASearchOpenTheTableAtOnce) {
  const nlohmann::json cases[] = {
      {{"is_reconnect", true}},
      {{"game_type", "friend"}},
      {{"game_type", "lobby"}},
  };
  // Each event arrives with no search before it. The reconnect case keeps the game type "common",
  // so that flag alone must be enough to skip the animation.
  for (const auto& extra : cases) {
    events.startMatch = 0;
    events.loading.clear();
    EventBus::Instance().Post(Found(extra));
    EXPECT_EQ(events.startMatch, 1) << extra;
    // Exactly one post, switching the overlay off; the sequence would differ if it were also
    // switched on.
    EXPECT_EQ(events.loading, std::vector<bool>{false}) << extra;
    // Longer than the whole found sequence of about five seconds, so a delayed second opening
    // would be caught.
    RunFor(6);
    EXPECT_EQ(events.startMatch, 1) << extra;
    EXPECT_EQ(events.found, 0) << extra;
    EXPECT_FALSE(manager->IsActive()) << extra;
    EXPECT_EQ(events.ticks, 0) << extra;
  }
}

TEST_F(MatchmakingManagerTest, FailedSearchLeavesNoTickingAndANewSearchSpinsOnce) {
  StartSearch();
  RunFor(0.55);
  EventBus::Instance().Post(Found());
  // 1.6 s after the opponent was found the pace is 0.8 s, so the failure lands while a long wait
  // is pending and before the slot stops at two seconds.
  RunFor(1.6);  // slowing down
  EventBus::Instance().Post(MatchmakingFailedEvent());
  EXPECT_FALSE(manager->IsActive());
  EXPECT_FALSE(manager->IsMatchmaking());
  EXPECT_EQ(OpponentPicture(), manager->defaultSprite);
  int ticks = events.ticks;
  RunFor(6);
  EXPECT_EQ(events.ticks, ticks);
  EXPECT_EQ(events.found, 0);
  EXPECT_EQ(events.startMatch, 0);
  EXPECT_EQ(manager->opponentName->text, "");

  // A new search straight after a failure (the old wait still running): one slot, 0.1 s a tick.
  StartSearch(0);
  // Half of one interval: the first search's wait is still pending when the second search begins.
  RunFor(0.05);
  EventBus::Instance().Post(MatchmakingFailedEvent());
  StartSearch(0);
  EXPECT_EQ(manager->matchChip->text, "1,000");
  ticks = events.ticks;
  RunFor(1.0);
  // One slot at 0.1 s gives ten ticks in a second. If the old wait resumed its own loop as well,
  // the count would be about twenty.
  EXPECT_EQ(events.ticks - ticks, 10);
}

TEST_F(MatchmakingManagerTest, FailureDuringTheEmblemHidesItAtOnce) {
  StartSearch();
  EventBus::Instance().Post(Found());
  // The slot stops at two seconds, so this is a tenth of a second into the growth.
  RunFor(2.1);  // the emblem is growing
  EventBus::Instance().Post(MatchmakingFailedEvent());
  EXPECT_FLOAT_EQ(VsScale(), 0);
  RunFor(5);
  // Checked again later because a growth still running would overwrite the zero on a following
  // frame.
  EXPECT_FLOAT_EQ(VsScale(), 0);
  EXPECT_EQ(events.startMatch, 0);
}

}  // namespace
