/*
 * Checks the screen shown after a match and the refund offer that can follow a loss.
 * `GameEndManager` and `LastChanceManager` are built under one canvas and joined through `lcm`,
 * while fakes for network, messages and ads record what the two ask for. A test starts a win,
 * loss, draw or offer, runs virtual time and reads texts, active flags and button heights. Video
 * results are delivered by calling the recorded `done` callback by hand.
 */
#include <gtest/gtest.h>

#include "core/events/AdInfoEvent.h"
#include "core/TableManager.h"
#include "platform/bus/EventBus.h"
#include "platform/loop/MainLoop.h"
#include "platform/scene/Button.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Image.h"
#include "platform/scene/Scene.h"
#include "platform/scene/Text.h"
#include "table/GameEndManager.h"
#include "table/LastChanceManager.h"
#include "table/TableFakes.h"
#include "table/TableScene.h"

namespace {

using namespace tabletest;

class GameEndManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetTableWorld("me-1");
    GameObject* canvas = Scene::CreateCanvas("Screens");
    GameObject* end = GameObject::Create("GameEnd", canvas);
    gem = end->AddComponent<GameEndManager>();
    gem->nm = &net;
    gem->mm = &messages;
    gem->winArea = GameObject::Create("Win", end);
    gem->loseArea = GameObject::Create("Lose", end);
    gem->drawArea = GameObject::Create("Draw", end);
    gem->name = GameObject::Create("Name", end)->AddComponent<Text>();
    gem->prize = GameObject::Create("Prize", end)->AddComponent<Text>();
    gem->winPP = GameObject::Create("WinPP", gem->winArea)->AddComponent<Image>();
    gem->losePP = GameObject::Create("OpponentPP", end)->AddComponent<Image>();
    gem->enstrument1 = GameObject::Create("Enstrument1", gem->winArea);
    gem->enstrument2 = GameObject::Create("Enstrument2", gem->winArea);
    gem->confetti1 = GameObject::Create("Confetti1", gem->winArea);
    gem->confetti2 = GameObject::Create("Confetti2", gem->winArea);
    gem->confetti3 = GameObject::Create("Confetti3", gem->winArea);
    gem->retryMatch = GameObject::Create("RetryMatch", end)->AddComponent<Button>();
    gem->returnLobby = GameObject::Create("ReturnLobby", end)->AddComponent<Button>();
    gem->makeDuello = GameObject::Create("MakeDuello", end)->AddComponent<Button>();

    GameObject* last = GameObject::Create("LastChance", canvas);
    lcm = last->AddComponent<LastChanceManager>();
    lcm->am = &ads;
    lcm->nm = &net;
    lcm->area = GameObject::Create("Area", last);
    lcm->close = GameObject::Create("Close", lcm->area)->AddComponent<Button>();
    lcm->watch = GameObject::Create("Watch", lcm->area)->AddComponent<Button>();
    lcm->text = GameObject::Create("Text", lcm->area)->AddComponent<Text>();
    lcm->buttonText = GameObject::Create("ButtonText", lcm->watch->gameObject())->AddComponent<Text>();
    lcm->area->SetActive(false);
    gem->lcm = lcm;

    events.Subscribe();
    MainLoop::Instance().RunFrame();
    // `Hide` also deactivates the whole screen object, so `SetShown(true)` has to come after it.
    // The frame before lets the components start first.
    gem->Hide();
    gem->SetShown(true);  // the screen flow shows the end screen before it fills a panel
  }
  void TearDown() override {
    ProcessState::Reset();
  }
  void Run(double seconds) { MainLoop::Instance().RunFor(seconds); }
  // The tests use the height to tell whether a button has slid in: -280 is the waiting position,
  // -860 and -700 are the final ones.
  float Y(Button* button) const { return button->transform().localPosition().y; }
  bool Shown(Button* button) const { return button->gameObject()->activeSelf(); }

  // This recorder and the fakes below are members that `SetUp` does not clear. A test that
  // rebuilds the scene in a loop keeps whatever they recorded in earlier cases.
  struct Events {
    std::vector<std::string> adInfos;
    void Subscribe() { EventBus::Instance().Subscribe(this, &Events::OnAdInfo); }
    void OnAdInfo(const AdInfoEvent& e) { adInfos.push_back(e.InfoText()); }
  } events;
  FakeNetwork net;
  FakeMessages messages;
  FakeAds ads;
  GameEndManager* gem = nullptr;
  LastChanceManager* lcm = nullptr;
};

// The checks fall at 0.75, 1.4, 1.6, 2.1 and 2.6 seconds. The prize runs linearly to its full
// value in 1.5 seconds, the buttons wait for that, and the two side confetti and the instruments
// come last.
TEST_F(GameEndManagerTest, WinCountsPrizeUpThenCelebratesWithoutRematch) {
  gem->PlayWin("Ayşe", 1500);
  EXPECT_TRUE(gem->winArea->activeSelf());
  EXPECT_FALSE(gem->loseArea->activeSelf());
  EXPECT_FALSE(gem->drawArea->activeSelf());
  EXPECT_EQ(gem->name->text, "Ayşe");
  EXPECT_TRUE(gem->confetti3->activeSelf());
  EXPECT_FALSE(gem->confetti1->activeSelf());
  Run(0.75);
  std::string shown = gem->prize->text;
  // `std::stoi` stops at the first comma, so "1,500" would be read as 1.
  std::erase(shown, ',');
  // Halfway through the count 1500 stands at 750. The margin of 60 equals 0.06 seconds of
  // counting, a few frames.
  EXPECT_NEAR(std::stoi(shown), 750, 60);  // linear
  Run(0.65);
  EXPECT_FLOAT_EQ(Y(gem->retryMatch), -280);  // the buttons wait 1.5 seconds
  Run(0.2);
  EXPECT_EQ(gem->prize->text, "1,500");
  Run(0.5);  // 2.1 s: confetti and instruments
  EXPECT_TRUE(gem->confetti1->activeSelf());
  EXPECT_TRUE(gem->confetti2->activeSelf());
  Run(0.5);
  // The negative x scale mirrors one of each pair, so the two sides face each other at the same
  // size.
  EXPECT_EQ(gem->confetti2->transform().localScale(), Vector3(-300, 300, 300));
  EXPECT_EQ(gem->enstrument1->transform().localScale(), Vector3(-1, 1, 1));
  EXPECT_EQ(gem->enstrument2->transform().localScale(), Vector3(1, 1, 1));
  EXPECT_FLOAT_EQ(Y(gem->retryMatch), -860);
  EXPECT_FLOAT_EQ(Y(gem->returnLobby), -700);
  EXPECT_FALSE(Shown(gem->makeDuello));
}

// A zero prize has nothing to count up, yet the text must still be written.
TEST_F(GameEndManagerTest, WinOfNothingCountsZero) {
  gem->PlayWin("Ayşe", 0);
  Run(2);
  EXPECT_EQ(gem->prize->text, "0");
}

// Whether the buttons wait depends on the opponent: after a loss to a person they come late,
// against a bot at once. A rematch is offered only after a loss to a person who is not a friend.
TEST_F(GameEndManagerTest, ButtonsAndRematchFollowTheOpponent) {
  struct Case {
    const char* name;
    bool lose;  // else a draw
    bool isBot;
    bool isFriend;
    bool buttonsAtOnce;
    bool rematch;
  };
  const Case cases[] = {
      {"loss to a stranger", true, false, false, false, true},
      {"loss to a bot", true, true, false, true, false},
      {"loss to a friend", true, false, true, false, false},
      {"draw", false, true, false, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    messages.opponentIsFriend = c.isFriend;
    // Puts in a leftover picture, so the check below shows that starting a new end screen replaces
    // it.
    gem->losePP->sprite = "PP/7";  // the last opponent's picture
    if (c.lose) {
      gem->PlayLose("Rakip", 1001, c.isBot);
    } else {
      gem->PlayDraw("Rakip", 1001, c.isBot);
    }
    EXPECT_EQ(gem->loseArea->activeSelf(), c.lose);
    EXPECT_EQ(gem->drawArea->activeSelf(), !c.lose);
    // A loss shows the whole amount, a draw half of it in whole chips: 1001 / 2 = 500, the odd
    // chip dropped.
    EXPECT_EQ(gem->prize->text, c.lose ? "1,001" : "500");
    EXPECT_EQ(gem->name->text, "Rakip");
    EXPECT_EQ(gem->losePP->sprite, "PP/defaultpp");  // while this opponent's picture loads
    Run(1.2);
    // Checked at 1.2 seconds, when the early buttons have nearly reached -860 and the late ones
    // are still at -280. By 2.7 seconds both kinds must have arrived.
    EXPECT_EQ(Y(gem->retryMatch) < -800, c.buttonsAtOnce);
    Run(1.5);
    EXPECT_FLOAT_EQ(Y(gem->retryMatch), -860);
    EXPECT_EQ(Shown(gem->makeDuello), c.rematch);
  }
}

// By 2.6 seconds the win has played to its end, so `Hide` finds each part in its final state. The
// checks follow without a frame in between: the reset must not be a tween.
TEST_F(GameEndManagerTest, HideResetsEverythingAtOnce) {
  gem->losePP->sprite = "PP/7";
  gem->PlayWin("Ayşe", 100);
  Run(2.6);
  gem->Hide();
  EXPECT_FALSE(gem->gameObject()->activeSelf());
  EXPECT_FALSE(gem->winArea->activeSelf());
  EXPECT_FALSE(gem->confetti1->activeSelf());
  EXPECT_FALSE(gem->confetti3->activeSelf());
  EXPECT_EQ(gem->losePP->sprite, "PP/defaultpp");
  EXPECT_EQ(gem->enstrument1->transform().localScale(), Vector3::zero());
  EXPECT_FLOAT_EQ(Y(gem->retryMatch), -280);
  EXPECT_FLOAT_EQ(Y(gem->returnLobby), -280);
  // A delayed slide or tween left running would move the buttons during these two seconds.
  Run(2);
  EXPECT_FLOAT_EQ(Y(gem->retryMatch), -280);  // nothing slides back in
}

// The two buttons take different routes: playing again starts a network search with the current
// room and score, while the rematch goes to the opponent as a message.
TEST_F(GameEndManagerTest, PlayAgainSearchesSameRoomAndScoreAndRematchAsks) {
  TableManager::SetCurrentPoint(21);
  gem->PlayLose("Rakip", 100, false);
  // The loss is to a person, so the buttons come late. Three seconds is enough for them to arrive.
  Run(3);
  EXPECT_TRUE(Scene::Tap(gem->retryMatch->gameObject()));
  ASSERT_EQ(net.searches.size(), 1u);
  EXPECT_EQ(net.searches[0], std::make_pair(TableManager::CurrentRoomId(), 21));
  EXPECT_TRUE(Scene::Tap(gem->makeDuello->gameObject()));
  EXPECT_EQ(messages.duelloRequests, 1);
}

// The offer depends on the stake, with both ends included: 1 and 10000 pass, 0 and 10001 do not.
// The amount does not scale with it: a stake of 1 is also offered 200.
TEST_F(GameEndManagerTest, LastChanceOnlyForStakesUpTo10000AndAlways200) {
  struct Case {
    long long stake;
    bool offered;
  };
  for (const Case& c : {Case{0, false}, Case{1, true}, Case{10000, true}, Case{10001, false}, Case{-5, false}}) {
    SCOPED_TRACE(c.stake);
    TearDown();
    SetUp();
    gem->ShowLastChance(false, c.stake);
    EXPECT_EQ(lcm->area->activeSelf(), c.offered);
    if (c.offered) {
      EXPECT_EQ(lcm->ChipAmount(), 200);
    }
  }
}

TEST_F(GameEndManagerTest, LastChanceIsOfferedAfterALossOnlyWithItsTexts) {
  // The server refunds lost matches only: a win offers nothing.
  lcm->Show(true, 500);
  EXPECT_FALSE(lcm->area->activeSelf());
  lcm->Show(false, 500);
  EXPECT_TRUE(lcm->area->activeSelf());
  EXPECT_EQ(lcm->text->text, "Kaybettiğiniz çiplerden 200 çip iade almak ister misiniz?");
  EXPECT_EQ(lcm->buttonText->text, "200 Çip\nKazan!");
  // `Show` opens nothing for a win, so the winner's wording is reached here by calling the method
  // directly.
  lcm->PrepareTextAndButton(true, 200);
  EXPECT_EQ(lcm->text->text, "Ekstra 200 fazla kazanmak ister misiniz?");
}

TEST_F(GameEndManagerTest, LastChanceCannotBeClosedForThreeSeconds) {
  lcm->Show(false, 500);
  EXPECT_FALSE(Scene::Tap(lcm->close->gameObject()));
  Run(2.9);
  EXPECT_FALSE(Shown(lcm->close));
  Run(0.2);
  EXPECT_TRUE(Scene::Tap(lcm->close->gameObject()));
  EXPECT_FALSE(lcm->area->activeSelf());
}

// The fake ad service only stores the request. The test decides the outcome through `done`: false
// for a video broken off, true for one watched through. Both close the offer, but only true
// credits chips.
TEST_F(GameEndManagerTest, LastChanceVideoCreditsOnlyWhenWatchedToTheEnd) {
  lcm->Show(false, 500);
  EXPECT_TRUE(Scene::Tap(lcm->watch->gameObject()));
  ASSERT_EQ(ads.lastChanceVideos.size(), 1u);
  EXPECT_EQ(ads.lastChanceVideos[0].chip, 200);
  EXPECT_FALSE(ads.lastChanceVideos[0].isWinner);
  ads.lastChanceVideos[0].done(false);
  EXPECT_FALSE(lcm->area->activeSelf());
  EXPECT_TRUE(net.lastChanceChips.empty());
  EXPECT_EQ(events.adInfos, std::vector<std::string>{"Ödülü kazanmak için reklamın tamamını izlemelisiniz."});

  lcm->Show(false, 500);
  lcm->ShowVideo();
  // Index 1, since the request from the first half is still in the list.
  ads.lastChanceVideos[1].done(true);
  // Credited as the refund, not as the ad button's prize.
  EXPECT_EQ(net.lastChanceChips, std::vector<std::string>{"200"});
  EXPECT_TRUE(net.chipsAdded.empty());
  EXPECT_FALSE(lcm->area->activeSelf());
  // Still the one message from the video broken off: a credited video posts none.
  EXPECT_EQ(events.adInfos.size(), 1u);
}

}  // namespace
