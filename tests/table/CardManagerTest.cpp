/*
 * Drives the table's card manager through deals, throws and captures, and checks where the cards
 * are after exact stretches of virtual time. A test changes the table through `cm` or by tapping a
 * card, calls `Run` to let the tweens move, then compares positions, sounds and recorded events
 * with figures worked out by hand. Looped cases call `TearDown` and `SetUp` themselves, so each
 * starts from a fresh table. Two tests at the end stand apart: one for card names, one for the
 * drifting particle.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/events/DisconnectEvent.h"
#include "core/persistentlog/Logger.h"
#include "net/CreateGameResponse.h"
#include "platform/scene/Collider2D.h"
#include "platform/scene/Scene.h"
#include "table/Card.h"
#include "table/Particule.h"
#include "support/ProcessState.h"
#include "table/TableScene.h"

using nlohmann::json;

namespace {

using namespace tabletest;

class CardManagerTest : public TableTest {
 protected:
  // With `isReconnect` true the hand is in place almost at once: the tests that pass it run just
  // 0.05 seconds before they read positions. With false the cards fly in one by one, which takes
  // about 0.8 seconds for eight cards.
  void Deal(std::vector<int> hand, int opponentCards, bool isReconnect = false) {
    cm->CreateHand(hand, opponentCards, isReconnect);
  }
};

// Compares a card with its slot. The card's name goes into each failure message, since one test
// calls this for many cards.
void ExpectAt(GameObject* card, float x, float y, float z, float tilt) {
  Vector3 p = card->transform().position();
  EXPECT_NEAR(p.x, x, 1e-4) << card->name();
  EXPECT_NEAR(p.y, y, 1e-4) << card->name();
  EXPECT_NEAR(p.z, z, 1e-4) << card->name();
  float angle = card->transform().eulerAngles().z;
  // Folds the angle into -180 to 180, so that a card tilted by -12 and reported as 348 compares as
  // 348 - 360 = -12.
  if (angle > 180) angle -= 360;
  EXPECT_NEAR(angle, tilt, 1e-3) << card->name();
}

// The checkpoints fall at 0.35, 0.75 and 0.82 seconds. They fit one take-off every 0.1 seconds
// from zero: four sounds by 0.35, the eighth at 0.7, and the last card down at 0.8.
TEST_F(CardManagerTest, DealOfFourAndFourTakesPointEightSecondsAndEightSounds) {
  Deal({17, 5, 30, 44}, 4);
  ASSERT_EQ(cm->opponentHand.size(), 4u);
  ASSERT_EQ(cm->myHand.size(), 4u);
  // Every card waits at the deck until its flight: opponent's cards first, one after another.
  Run(0.35);
  EXPECT_EQ(events.cardSounds, 4);
  // By now only the opponent's four cards have left, so the player's first card must still be at
  // the deck's x, 0.96 × -1.9 = -1.824.
  EXPECT_NEAR(cm->myHand[0]->transform().position().x, 0.96f * -1.9f, 1e-4);
  Run(0.4);
  EXPECT_EQ(events.cardSounds, 8);
  EXPECT_GT(std::abs(cm->myHand[3]->transform().position().x - 0.9f), 0.01f);  // still flying
  Run(0.07);

  // Both fans are symmetric about x = 0 with equal steps, 0.4 for the opponent and 0.6 for the
  // player, and the outer cards sit lower in the player's fan and higher in the opponent's. The
  // tilt grows by 8 degrees per card.
  const float opponentX[] = {-0.6f, -0.2f, 0.2f, 0.6f};
  const float opponentY[] = {2.6f, 2.5f, 2.5f, 2.6f};
  const float myX[] = {-0.9f, -0.3f, 0.3f, 0.9f};
  const float myY[] = {-2.45f, -2.3f, -2.3f, -2.45f};
  const float tilts[] = {-12, -4, 4, 12};
  for (int k = 0; k < 4; ++k) {
    ExpectAt(cm->opponentHand[k], opponentX[k], opponentY[k], 4.0f - k, tilts[k]);
    EXPECT_LT(cm->opponentHand[k]->transform().eulerAngles().y, 1.0f);  // face down
    ExpectAt(cm->myHand[k], myX[k], myY[k], 4.0f - k, tilts[k]);
    EXPECT_NEAR(cm->myHand[k]->transform().eulerAngles().y, 180.0f, 1e-3);  // face up
    EXPECT_NEAR(cm->myHand[k]->transform().localScale().x, 0.58f, 1e-4);
  }
  // Still eight: landing makes no sound of its own.
  EXPECT_EQ(events.cardSounds, 8);
}

// A 0 in the dealt list creates no card. Depth follows the index in the list, so indexes 0, 2 and
// 3 give 4, 2 and 1. The x slot and the tilt follow the count of real cards, so 7 moves up into
// the second slot. The third card gets the outer height because it is now the last.
TEST_F(CardManagerTest, PlaceholderInHandLeavesDepthGapButNoFanGap) {
  Deal({5, 0, 7, 9}, 0, true);
  Run(0.05);
  ASSERT_EQ(Names(cm->myHand), (std::vector<std::string>{"5", "7", "9"}));
  ExpectAt(cm->myHand[0], -0.9f, -2.45f, 4, -12);
  ExpectAt(cm->myHand[1], -0.3f, -2.3f, 2, -4);
  ExpectAt(cm->myHand[2], 0.3f, -2.45f, 1, 4);
}

// No time is run here: with `false` the pile must be complete as soon as `CreatePile` returns.
TEST_F(CardManagerTest, PileShowsOnlyTopCardFaceUpWithoutAnimation) {
  cm->CreatePile({1, 0, 2, 40}, false);
  ASSERT_EQ(Names(cm->pile), (std::vector<std::string>{"1", "2", "40"}));
  // Depth is minus the index in the list, so the 0 at index 1 leaves -1 unused.
  const float depths[] = {0, -2, -3};
  for (int i = 0; i < 3; ++i) {
    Transform& t = cm->pile[i]->transform();
    EXPECT_NEAR(t.position().x, 0.85f, 1e-4);
    EXPECT_NEAR(t.position().z, depths[i], 1e-4);
    EXPECT_NEAR(t.localScale().x, 0.65f, 1e-4);
    EXPECT_FALSE(cm->pile[i]->GetComponent<Collider2D>()->enabled);
    bool faceUp = t.eulerAngles().y > 90;
    EXPECT_EQ(faceUp, i == 2);
  }
  EXPECT_EQ(cm->firstThreeCards(), (std::vector<std::string>{"1", "2", "40"}));
}

// Two conditions are tested apart: first an own card while the state is off, then foreign cards
// while it is on. Only the last tap meets both, and the single recorded throw shows that the
// refused taps posted nothing.
TEST_F(CardManagerTest, OnlyOwnCardsOnOwnTurnReactToTaps) {
  cm->CreatePile({1, 2}, false);
  Deal({17, 5}, 2, true);
  Run(0.05);
  cm->SetCardState(false);
  EXPECT_FALSE(Scene::Tap(cm->myHand[0]));
  cm->SetCardState(true);
  EXPECT_FALSE(Scene::Tap(cm->opponentHand[0]));
  EXPECT_FALSE(Scene::Tap(cm->pile[1]));
  EXPECT_TRUE(events.throws.empty());
  EXPECT_TRUE(Scene::Tap(cm->myHand[1]));
  EXPECT_EQ(events.throws, std::vector<int>{5});
}

TEST_F(CardManagerTest, TappedCardFliesToPileAndLogsItsName) {
  Deal({17, 24}, 0, true);
  cm->CreatePile({1}, false);
  Run(0.05);
  cm->SetCardState(true);
  ASSERT_TRUE(Scene::Tap(cm->myHand[1]));
  // The card changes lists within the tap itself, before any frame runs. Only its flight takes
  // time.
  ASSERT_EQ(Names(cm->pile), (std::vector<std::string>{"1", "24"}));
  EXPECT_FALSE(cm->pile[1]->GetComponent<Collider2D>()->enabled);
  Run(0.3);
  Vector3 p = cm->pile[1]->transform().position();
  EXPECT_NEAR(p.x, 0.85f, 1e-4);
  // Two resting heights are accepted, 0 and -0.1, so the test does not depend on which one the
  // card gets.
  EXPECT_TRUE(std::abs(p.y) < 1e-4 || std::abs(p.y + 0.1f) < 1e-4);
  EXPECT_NEAR(p.z, -3.0f, 1e-4);
  EXPECT_NEAR(cm->pile[1]->transform().localScale().x, 0.65f, 1e-4);

  std::ifstream log(Orvella::PersistentLog::Logger::LogFilePath());
  std::stringstream text;
  text << log.rdbuf();
  EXPECT_NE(text.str().find("Card Clicked No : 24 Name : Karo Bacak"), std::string::npos);
}

// A tap moves the card before the server answers, so the server's later report names a card that
// is no longer in the hand. It must not add a second copy or take another card.
TEST_F(CardManagerTest, ServerReportOfAlreadyFlownCardMovesNothing) {
  Deal({17, 5}, 0, true);
  Run(0.05);
  cm->SetCardState(true);
  ASSERT_TRUE(Scene::Tap(cm->myHand[0]));
  // Taken after the tap, so it already counts card 17.
  size_t pileSize = cm->pile.size();
  cm->SendToPileFromMyCard(17);
  Run(0.5);
  EXPECT_EQ(cm->pile.size(), pileSize);
  EXPECT_EQ(Names(cm->myHand), std::vector<std::string>{"5"});
}

// The opponent's cards are unknown, so a throw cannot pick out a matching one. The rightmost card
// leaves the hand and a card named 33 appears in its place. The other three must be the same
// objects in the same order.
TEST_F(CardManagerTest, OpponentHandShrinksFromTheRight) {
  Deal({}, 4, true);
  Run(0.05);
  std::vector<GameObject*> before = cm->opponentHand;
  Vector3 rightmost = before[3]->transform().position();
  cm->SendToPileFromOpponentCard(33);
  ASSERT_EQ(cm->opponentHand.size(), 3u);
  EXPECT_EQ(cm->opponentHand, std::vector<GameObject*>(before.begin(), before.begin() + 3));
  ASSERT_EQ(Names(cm->pile), std::vector<std::string>{"33"});
  Vector3 start = cm->pile[0]->transform().position();
  EXPECT_NEAR(start.x, rightmost.x, 1e-4);
  Run(0.3);
  EXPECT_GT(cm->pile[0]->transform().eulerAngles().y, 90);  // landed face up
  EXPECT_NEAR(cm->pile[0]->transform().position().x, 0.85f, 1e-4);
}

TEST_F(CardManagerTest, OpponentThrowStartsAtTheHandCardsSizeAndNeverGrowsPastThePile) {
  struct Case {
    const char* name;
    int opponentCards;
    float startScale;  // the size of the card it replaces
  };
  const Case cases[] = {{"from the fan", 4, 0.38f}, {"no hand card left", 0, 0.52f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The framework has already run `SetUp` once, so the old table is taken down before the new
    // one is built.
    TearDown();
    SetUp();
    Deal({}, c.opponentCards, true);
    Run(0.05);
    cm->SendToPileFromOpponentCard(33);
    ASSERT_EQ(Names(cm->pile), std::vector<std::string>{"33"});
    Transform& t = cm->pile[0]->transform();
    // The size the next frame draws it at, before any tween has moved.
    EXPECT_NEAR(t.localScale().x, c.startScale, 1e-4);
    EXPECT_NEAR(t.localScale().y, c.startScale, 1e-4);
    // Tracks the largest scale over every frame, because a tween that overshoots and settles back
    // would pass a check of the end value alone.
    float largest = t.localScale().x;
    for (int frame = 0; frame < 30; ++frame) {
      MainLoop::Instance().RunFrame();
      largest = std::max({largest, t.localScale().x, t.localScale().y});
    }
    EXPECT_LE(largest, 0.65f + 1e-4);
    EXPECT_NEAR(t.localScale().x, 0.65f, 1e-4);  // landed at the pile's size
  }
}

TEST_F(CardManagerTest, CaptureFliesCardByCardAndKeepsCardThrownDuringFlight) {
  std::vector<int> ten = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};
  cm->CreatePile(ten, false);
  // Leaves the top card as it is and clears the rotation of the others. Writing `i + 1 < size`
  // avoids `size() - 1`, which would wrap around on an empty pile.
  for (size_t i = 0; i + 1 < cm->pile.size(); ++i) cm->pile[i]->transform().SetLocalEulerAngles({0, 0, 0});
  cm->CollectPileForMe();
  EXPECT_TRUE(cm->IsPlayingAnimation());
  Run(0.1);
  int soundsEarly = events.cardSounds;
  // A range, because the point is only that the cards leave one after another: more than one has
  // gone after 0.1 seconds, but far from all ten.
  EXPECT_GE(soundsEarly, 2);
  EXPECT_LE(soundsEarly, 4);
  // The opponent throws while the pile flies (the controller clears the flag first).
  cm->SetPlayingAnimationFlag(false);
  cm->SendToPileFromOpponentCard(33);
  Run(0.45);
  // Exactly one turn event per capture: false when the player collects, true when the opponent
  // does.
  EXPECT_EQ(events.turns, std::vector<bool>{false});
  EXPECT_FALSE(cm->IsPlayingAnimation());
  EXPECT_EQ(Names(cm->pile), std::vector<std::string>{"33"});
}

TEST_F(CardManagerTest, CaptureEndsAtTargetAreaScaledToNothing) {
  cm->CreatePile({4}, false);
  GameObject* card = cm->pile[0];
  // The raw pointer would dangle once the card is destroyed. The reference can still be asked and
  // then tests false.
  ObjectRef<GameObject> ref(card);
  cm->CollectPileForOpponent();
  Run(0.2);
  EXPECT_TRUE(cm->IsPlayingAnimation());  // a face-up card takes 1.5 × 0.3 seconds
  Run(0.3);
  EXPECT_FALSE(cm->IsPlayingAnimation());
  EXPECT_EQ(events.turns, std::vector<bool>{true});
  EXPECT_TRUE(cm->pile.empty());
  MainLoop::Instance().RunFrame();
  EXPECT_FALSE(ref);  // destroyed
}

// A pile and a hand that arrive during a capture are held back, and the old pile stays readable
// until the capture ends. Both are then laid out without another call.
TEST_F(CardManagerTest, DealWaitsForRunningCapture) {
  cm->CreatePile({4, 5}, false);
  cm->CollectPileForMe();
  cm->CreatePile({20, 21}, false);
  Deal({6, 7, 8, 9}, 4);
  EXPECT_TRUE(cm->myHand.empty());
  EXPECT_EQ(Names(cm->pile), (std::vector<std::string>{"4", "5"}));
  ASSERT_TRUE(RunUntilCollected());
  Run(0.15);
  EXPECT_EQ(Names(cm->pile), (std::vector<std::string>{"20", "21"}));
  EXPECT_EQ(cm->myHand.size(), 4u);
}

TEST_F(CardManagerTest, LoadingScreenDisconnectionAndResetEmptyTheTable) {
  struct Case {
    const char* name;
    std::function<void()> post;
    bool clears;
  };
  const Case cases[] = {
      {"loading shown", [] { EventBus::Instance().Post(LoadingEvent(true, "YÜKLENİYOR")); }, true},
      {"loading hidden", [] { EventBus::Instance().Post(LoadingEvent(false, "YÜKLENİYOR")); }, false},
      {"connection lost", [] { EventBus::Instance().Post(DisconnectEvent(true)); }, true},
      {"connecting", [] { EventBus::Instance().Post(DisconnectEvent(false)); }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    cm->CreatePile({1, 2}, false);
    Deal({17}, 3, true);
    // Starts a capture so that the animation flag is set before the event. Each case can then show
    // whether the event clears it along with the cards or leaves both alone.
    cm->CollectPileForMe();
    c.post();
    EXPECT_EQ(cm->myHand.empty() && cm->pile.empty() && cm->opponentHand.empty(), c.clears);
    // A capture cut short never leaves the next deal waiting.
    EXPECT_EQ(cm->IsPlayingAnimation(), !c.clears);
  }
}

// The state is set while there is no hand, so it has to be remembered and applied to cards created
// later.
TEST_F(CardManagerTest, HandDealtLaterTakesTheTurnState) {
  cm->SetCardState(false);
  Deal({6, 7}, 0, true);
  EXPECT_FALSE(cm->myHand[0]->GetComponent<Collider2D>()->enabled);
  cm->SetCardState(true);
  Deal({8, 9}, 0, true);
  EXPECT_TRUE(cm->myHand[0]->GetComponent<Collider2D>()->enabled);
}

// Thirteen numbers per suit, counted from 1. For 24: (24 - 1) / 13 = 1 gives the second suit,
// remainder 10 gives the eleventh card, the jack. The thirteenth is written as 0, and numbers
// outside 1 to 52 give an empty name.
TEST(Card, ReadableNameSplitsSuitsAndJacks) {
  struct Case {
    int card;
    const char* name;
  };
  const Case cases[] = {{1, "Sinek 1"},     {11, "Sinek Bacak"}, {13, "Sinek 0"},   {14, "Karo 1"},
                        {24, "Karo Bacak"}, {27, "Kupa 1"},      {37, "Kupa Bacak"}, {50, "Maca Bacak"},
                        {52, "Maca 0"},     {0, ""},             {53, ""},          {-4, ""}};
  for (const Case& c : cases) EXPECT_EQ(Card::ReadableName(c.card), c.name) << c.card;
}

}  // namespace

namespace {

using namespace tabletest;

TEST(Particule, DriftsTowardsRandomTargetByFrameFraction) {
  ProcessState state;
  ResetTableWorld("me-1");
  GameObject* dot = GameObject::Create("Particle");
  auto* particle = dot->AddComponent<Particule>();
  particle->speed = 6;  // a tenth of the way per 60 fps frame
  MainLoop::Instance().RunFrame();  // Start picks the first target
  Vector3 target = particle->NewPosition();
  EXPECT_LE(std::abs(target.x), 4.0f);
  EXPECT_LE(std::abs(target.y), 4.0f);
  EXPECT_GE(particle->NewScale().x, 0.5f);
  EXPECT_LE(particle->NewScale().x, 2.0f);
  EXPECT_EQ(particle->NewScale().z, 0.0f);

  // Targets lie within ±4, so from 10 the dot is at least 6 away on each axis and cannot arrive in
  // one frame. With a target of 4 it would move to 10 + (4 - 10) × 0.1 = 9.4.
  dot->transform().SetLocalPosition({10, 10, 0});  // far from any target
  target = particle->NewPosition();
  MainLoop::Instance().RunFrame();
  Vector3 p = dot->transform().localPosition();
  EXPECT_NEAR(p.x, 10 + (target.x - 10) * 0.1f, 1e-3);
  EXPECT_NEAR(p.y, 10 + (target.y - 10) * 0.1f, 1e-3);

  dot->transform().SetLocalPosition(target);  // arrived: a new target is picked
  MainLoop::Instance().RunFrames(200);
  EXPECT_NE(particle->NewPosition(), target);
}

}  // namespace
