/*
 * Drives the target-score chooser against a recording network. Each test opens the panel for a
 * room, presses a button, then checks which server call went out and that the panel closed. The
 * room given to Show has to survive until the click, because FindMatch is expected to carry it
 * together with the button's score.
 */
#include "lobby/GameSelectionManager.h"

#include "lobby/LobbyFixture.h"
#include "platform/scene/Button.h"

namespace {

class GameSelectionManagerTest : public LobbyFixture {
 protected:
  void SetUp() override {
    LobbyFixture::SetUp();
    GameObject* root = GameObject::Create("Menu");
    panel = GameObject::Create("GameSelection", root);
    panel->SetActive(false);
    chooser = root->AddComponent<GameSelectionManager>();
    chooser->area = panel;
    chooser->twentyOne = GameObject::Create("21", panel)->AddComponent<Button>();
    chooser->fiftyOne = GameObject::Create("51", panel)->AddComponent<Button>();
    chooser->close = GameObject::Create("Close", panel)->AddComponent<Button>();
    chooser->nm = &network;
    // The references are wired before this first frame, so the chooser starts with its buttons and
    // network in place.
    RunFrames(1);
  }

  GameObject* panel = nullptr;
  GameSelectionManager* chooser = nullptr;
  RecordingNetwork network;
};

TEST_F(GameSelectionManagerTest, TargetScoreButtonsSearchTheChosenRoom) {
  struct Case {
    int room;
    bool twentyOne;
    int point;
  };
  for (const Case& c : {Case{2, true, 21}, Case{0, false, 51}}) {
    // The recorder is shared by both cases, and the check below expects exactly one call.
    network.calls.clear();
    chooser->Show(c.room);
    EXPECT_TRUE(panel->activeSelf());
    (c.twentyOne ? chooser->twentyOne : chooser->fiftyOne)->Click();
    ASSERT_EQ(network.calls.size(), 1u);
    EXPECT_EQ(network.calls[0].name, "FindMatch");
    EXPECT_EQ(network.calls[0].roomId, c.room);
    EXPECT_EQ(network.calls[0].point, c.point);
    EXPECT_FALSE(panel->activeSelf());
  }
}

TEST_F(GameSelectionManagerTest, CloseHidesWithoutSearching) {
  chooser->Show(1);
  chooser->close->Click();
  EXPECT_FALSE(panel->activeSelf());
  EXPECT_TRUE(network.calls.empty());
}

}  // namespace
