// The assembled scene, as the player meets it: the ways out of the own table, the menu's back key
// and the open-tables button, tapped at the points a finger would touch. No server: nothing here
// needs an answer, and the managers never start a connection (no frame runs before the taps).
#include <gtest/gtest.h>

#include <memory>

#include <nlohmann/json.hpp>

#include "SceneAssembly.h"
#include "core/UserModel.h"
#include "core/UserModelManager.h"
#include "core/events/InsufficientChipEvent.h"
#include "core/events/MatchFoundEvent.h"
#include "core/events/SomeoneWantBeFriendRequest.h"
#include "core/events/StartMatchEvent.h"
#include "social/MessageManager.h"
#include "social/FriendManager.h"
#include "lobby/CarouselView.h"
#include "core/TableManager.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/MainLoop.h"
#include "platform/loop/MainThreadDispatcher.h"
#include "platform/prefs/PlayerPrefs.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/RectTransform.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"
#include "screens/Popup.h"
#include "screens/PopupManager.h"
#include "screens/UIManager.h"
#include "support/AssembledScene.h"

namespace {

class SceneWiringTest : public AssembledSceneTest {
 protected:
  void SetUp() override {
    // Signed in: the intro cover has lifted off the menu.
    Assemble(Login({"Çaylak-100-1000", "Usta-1000-5000", "Kral-10000-50000"}));
  }

  // A finger on the middle of the element: what takes the tap there, and the tap itself.
  static Vector2 Centre(const std::string& path) {
    GameObject* o = Scene::Find(path);
    EXPECT_NE(o, nullptr) << path;
    if (!o || !o->rectTransform()) return {};
    Rect r = o->rectTransform()->canvasRect();
    return {r.x + r.width / 2, r.y + r.height / 2};
  }
  static GameObject* FrontAt(const std::string& path) { return Scene::HitTest(Centre(path)); }
  static bool TapAt(const std::string& path) { return Scene::TapAt(Centre(path)); }
  int OpenPopups() const { return static_cast<int>(scene->pm->popupList.size()); }

  // The player's own table, opened and joined, waits for an opponent.
  void WaitAtOwnTable() {
    EventBus::Instance().Post(MatchFoundEvent("m-own", false, true, false));
    ASSERT_TRUE(Shown("Table/WaitingForOpponent"));
  }
};

TEST_F(SceneWiringTest, LeaveButtonTakesTapsWhileTheOwnTableWaits) {
  WaitAtOwnTable();
  EXPECT_EQ(FrontAt("Table/LeaveButton"), Scene::Find("Table/LeaveButton"));
  ASSERT_TRUE(TapAt("Table/LeaveButton"));
  ASSERT_EQ(OpenPopups(), 1);
  EXPECT_EQ(scene->pm->popupList.back()->GetType(), Popup::PopupType::LEAVE);
}

TEST_F(SceneWiringTest, CancelOfTheOwnTableLeadsBackToWhereItWasOpened) {
  struct Case {
    bool fromTables;
  };
  for (const Case c : {Case{false}, Case{true}}) {
    SCOPED_TRACE(c.fromTables ? "opened from the open tables" : "opened from the menu");
    if (c.fromTables) scene->um->ShowTableSelect();
    WaitAtOwnTable();
    GameObject* front = FrontAt("Table/WaitingForOpponent/Cancel");
    EXPECT_EQ(front, Scene::Find("Table/WaitingForOpponent/Cancel")) << (front ? front->path() : "nothing");
    ASSERT_TRUE(TapAt("Table/WaitingForOpponent/Cancel"));
    EXPECT_FALSE(Shown("Table"));
    EXPECT_FALSE(Shown("Table/WaitingForOpponent"));
    EXPECT_EQ(Shown("Lobby"), c.fromTables);
    EXPECT_EQ(Shown("Menu"), !c.fromTables);
    EXPECT_FALSE(PlayerPrefs::HasKey("match_id"));
    scene->um->HideTableSelect();
  }
}

TEST_F(SceneWiringTest, BackKeyTwiceOnTheMenuOpensOneQuitPrompt) {
  scene->um->BackKeyPressed();
  scene->um->BackKeyPressed();
  ASSERT_EQ(OpenPopups(), 1);
  EXPECT_EQ(scene->pm->popupList.back()->GetType(), Popup::PopupType::QUIT);
}

// The open-tables button asks the chip checks of the room first: a room the player cannot
// afford, or is too good for, keeps the menu and says why.
TEST_F(SceneWiringTest, TablesButtonChecksTheChipsOfTheRoom) {
  struct Case {
    int room;
    bool opens;
  };
  // 5000 chips: the middle room (fee 1000) fits, the dearest (fee 10000) costs too much.
  for (const Case c : {Case{1, true}, Case{2, false}}) {
    SCOPED_TRACE(c.room);
    int insufficient = 0;
    struct Counter {
      int* count;
      void On(const InsufficientChipEvent&) { ++*count; }
    } counter{&insufficient};
    EventBus::Instance().Subscribe(&counter, &Counter::On);
    scene->carouselView->current_index = c.room;
    ASSERT_TRUE(TapAt("Menu/TablesButton"));
    EXPECT_EQ(Shown("Lobby"), c.opens);
    EXPECT_EQ(Shown("Menu"), !c.opens);
    EXPECT_EQ(insufficient, c.opens ? 0 : 1);
    if (c.opens) {
      EXPECT_EQ(TableManager::CurrentRoomId(), c.room);
    }
    EventBus::Instance().UnsubscribeAll(&counter);
    scene->um->HideTableSelect();
  }
}

}  // namespace

// The friends panel as a finger meets it: the menu's and the open tables' buttons open it, its
// close button and the start of a match close it; a friend request from the server opens the
// request popup over it, whose buttons answer through the friends manager.
TEST(SceneWiringFriends, TheFriendsButtonsOpenThePanelAndTheRequestPopupAnswersThroughIt) {
  Scene::Reset();
  MainLoop::Instance().Reset();
  EventBus::Instance().Clear();
  MainThreadDispatcher::Clear();
  auto scene = std::make_unique<SceneAssembly>();
  scene->Build();
  Scene::Find("Intro")->SetActive(false);
  auto tapAt = [](const std::string& path) {
    GameObject* o = Scene::Find(path);
    EXPECT_NE(o, nullptr) << path;
    Rect r = o->rectTransform()->canvasRect();
    return Scene::TapAt({r.x + r.width / 2, r.y + r.height / 2});
  };
  auto shown = [](const std::string& path) { return Scene::Find(path) && Scene::Find(path)->activeInHierarchy(); };

  EXPECT_FALSE(shown("Friends"));
  EXPECT_TRUE(tapAt("Menu/FriendsButton"));
  EXPECT_TRUE(shown("Friends"));
  EXPECT_TRUE(tapAt("Friends/Close"));
  EXPECT_FALSE(shown("Friends"));
  scene->um->ShowTableSelect();
  EXPECT_TRUE(tapAt("Lobby/FriendsButton"));
  EXPECT_TRUE(shown("Friends"));
  EventBus::Instance().Post(StartMatchEvent());
  EXPECT_FALSE(shown("Friends"));

  EXPECT_EQ(scene->pm->fm, scene->fm);
  EXPECT_EQ(scene->um->friendPanel, scene->fm);
  EXPECT_EQ(scene->fm->nm, scene->nm);
  EXPECT_EQ(scene->messages->fm, scene->fm) << "the message manager could not tell a friend from a stranger";
  // The popup is made on the main loop's queue (the request may come from the socket's thread);
  // no frame runs, so no manager starts a connection.
  EventBus::Instance().Post(SomeoneWantBeFriendRequest("Zeynep", "", "f1", "n1"));
  MainThreadDispatcher::RunPending();
  ASSERT_TRUE(shown("Popups/Layer/FriendPopup"));
  EXPECT_EQ(Scene::Find("Popups/Layer/FriendPopup/Title")->GetComponent<Text>()->text, "ARKADAŞLIK İSTEĞİ");
  EXPECT_TRUE(tapAt("Popups/Layer/FriendPopup/Accept"));
  EXPECT_TRUE(scene->pm->popupList.empty());

  Scene::Reset();
  scene.reset();
  MainLoop::Instance().Reset();
  EventBus::Instance().Clear();
}
