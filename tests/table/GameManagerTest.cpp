/*
 * Plays card table matches from the outside: server messages are posted on the event bus, the
 * virtual clock is run forward, and the controller, the card view and the recorders are then read.
 * Many cases check the state just before and just after a delay ends, such as the second after a
 * throw, the three before an end is announced, the five before a normal match deals and the ten of
 * a rematch wait. Tests that loop over a table of cases rebuild the scene for each row, because
 * the controller and the recorders keep state from one message to the next.
 */
#include <gtest/gtest.h>

#include <functional>

#include "core/UserModelManager.h"
#include "core/events/PlayWithFriendEvent.h"
#include "core/events/WaitingForDuello.h"
#include "net/CreateGameResponse.h"
#include "net/CreateNextRoundResponse.h"
#include "net/EndGameResponse.h"
#include "net/NextMoveResponse.h"
#include "net/ThrownCardResponse.h"
#include "net/WrongThrowResponse.h"
#include "platform/scene/Button.h"
#include "platform/scene/Collider2D.h"
#include "platform/scene/Image.h"
#include "platform/scene/Scene.h"
#include "table/TableScene.h"

using nlohmann::json;

namespace {

using namespace tabletest;

// Gives these tests their own gtest suite name; the scene, the recorders and the helpers come from
// TableTest.
class GameManagerTest : public TableTest {};

// The tap alone sends the card, locks the hand and switches the timers, before the server has
// answered. The report that follows must leave that state as it is, and a throw that captures
// nothing posts no SetTurnEvent.
TEST_F(GameManagerTest, PlainThrowByPlayerKeepsHandLockedAndOpponentTimerRunning) {
  StartMatch(MatchStart(true));
  ASSERT_TRUE(HandTappable());
  ASSERT_TRUE(TapMyCard(17));
  EXPECT_EQ(net.thrown, std::vector<int>{17});
  EXPECT_FALSE(HandTappable());
  EXPECT_TRUE(events.opponentTimer.back());
  EXPECT_FALSE(events.myTimer.back());

  // The server reports the card that the tap has already moved, so this must not take a second
  // one: the hand ends as 5, 30, 44.
  ReportThrow(kMe, 17);
  Run(1.2);
  EXPECT_FALSE(HandTappable());
  EXPECT_TRUE(events.opponentTimer.back());
  EXPECT_FALSE(gm->IsMyTurn());
  EXPECT_EQ(Names(cm->pile).back(), "17");
  EXPECT_EQ(Names(cm->myHand), (std::vector<std::string>{"5", "30", "44"}));
  EXPECT_TRUE(events.turns.empty());
}

TEST_F(GameManagerTest, PlainThrowByOpponentGivesTurnAfterOneSecond) {
  StartMatch(MatchStart(false));
  ASSERT_FALSE(HandTappable());
  ReportThrow(kOpponent, 9);
  // Stops at 0.9 s and then at 1.1 s, on either side of the one-second pause, so a turn given too
  // early fails as well as one given too late.
  Run(0.9);
  EXPECT_FALSE(HandTappable());
  Run(0.2);
  EXPECT_TRUE(HandTappable());
  EXPECT_TRUE(events.myTimer.back());
  EXPECT_FALSE(events.opponentTimer.back());
}

TEST_F(GameManagerTest, CaptureByPlayerPassesTurnOnlyWhenCollectEnds) {
  StartMatch(MatchStart(true));
  ASSERT_TRUE(TapMyCard(30));
  ReportThrow(kMe, 30, {{"whose_collect", kMe}, {"player_point", 5}, {"other_point", 2}});
  // Just past the one-second pause after a throw: the capture animation is running and the scores
  // are already updated, but the turn has not moved yet.
  Run(1.05);
  ASSERT_TRUE(cm->IsPlayingAnimation());
  EXPECT_TRUE(events.turns.empty());
  EXPECT_EQ(events.myPoints.back(), "5");
  EXPECT_EQ(events.opponentPoints.back(), "2");

  ASSERT_TRUE(RunUntilCollected());
  // The whole list is compared, so this also proves that the capture posted exactly one turn
  // event.
  EXPECT_EQ(events.turns, std::vector<bool>{false});
  EXPECT_TRUE(events.opponentTimer.back());
  EXPECT_TRUE(cm->pile.empty());
}

TEST_F(GameManagerTest, CaptureByOpponentUnlocksHandOnlyWhenCollectEnds) {
  StartMatch(MatchStart(false));
  // The opponent is the thrower, so player_point 4 must land on the opponent's score and
  // other_point 0 on mine.
  ReportThrow(kOpponent, 27, {{"whose_collect", kOpponent}, {"player_point", 4}, {"other_point", 0}});
  Run(1.05);
  ASSERT_TRUE(cm->IsPlayingAnimation());
  EXPECT_FALSE(HandTappable());
  EXPECT_EQ(events.opponentPoints.back(), "4");
  EXPECT_EQ(events.myPoints.back(), "0");
  ASSERT_TRUE(RunUntilCollected());
  EXPECT_EQ(events.turns, std::vector<bool>{true});
  EXPECT_TRUE(HandTappable());
}

// The overlay depends on a once-per-round state. A normal capture by either side uses it up, but
// only my own capture opens the overlay; a pisti neither opens it nor uses it up.
TEST_F(GameManagerTest, FirstClosedCardsShowOnlyOnPlayersFirstCaptureOfRound) {
  struct Case {
    const char* name;
    std::vector<std::string> captures;  // who captures, in order: "me", "opp", "pisti"
    bool shownAtLast;
  };
  const Case cases[] = {
      {"first capture by me", {"me"}, true},
      {"second capture by me", {"me", "me"}, false},
      {"opponent captured first", {"opp", "me"}, false},
      {"a pisti shows nothing", {"pisti"}, false},
      {"a pisti leaves the first capture to come", {"pisti", "me"}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // gtest has already run SetUp once, so each row closes the standing scene before building its
    // own. SetUp and TearDown stay paired, and the first capture of one row cannot decide the
    // result of the next.
    TearDown();
    SetUp();
    StartMatch(MatchStart(true));
    for (const std::string& who : c.captures) {
      // Hides what an earlier capture may have opened, so the final check speaks for the last
      // capture alone. For {"me", "me"} the first capture opens the overlay, this closes it, and
      // the second must leave it closed.
      overlay->SetActive(false);
      // Both "me" and "pisti" are thrown by me; the message key chosen next is what tells them
      // apart.
      std::string whoId = who == "opp" ? kOpponent : kMe;
      const char* key = who == "pisti" ? "whose_pisti" : "whose_collect";
      ReportThrow(whoId, 44, {{key, whoId}});
      Run(1.05);
      ASSERT_TRUE(RunUntilCollected());
      // The next capture needs a pile: the server deals two more cards onto it.
      cm->CreatePile({12, 13}, true);
    }
    EXPECT_EQ(overlay->activeSelf(), c.shownAtLast);
  }
}

TEST_F(GameManagerTest, FirstClosedCardsShowTheFirstThreePileCards) {
  StartMatch(MatchStart(true));
  // The pile at the capture is 1, 2, 3, 40 and the thrown 17. The three images take it from the
  // bottom, so they show 1, 2 and 3.
  ReportThrow(kMe, 17, {{"whose_collect", kMe}});
  Run(1.05);
  ASSERT_TRUE(overlay->activeSelf());
  for (int i = 0; i < 3; ++i) {
    EXPECT_TRUE(closedImages[i]->gameObject()->activeSelf());
    EXPECT_EQ(closedImages[i]->sprite, "Cards/" + std::to_string(i + 1));
  }
  // The first press anywhere closes it.
  EXPECT_TRUE(Scene::Tap(overlay));
  EXPECT_FALSE(overlay->activeSelf());
}

TEST_F(GameManagerTest, FirstCaptureOnSmallPileShowsOnlyTheCardsThereAre) {
  json start = MatchStart(true);
  start["is_reconnect"] = true;
  // One pile card plus the thrown 5 makes two cards for three images. The images show 7 and 5, and
  // the third must be switched off instead of keeping an empty face.
  start["first_pile"] = {7};
  StartMatch(start);
  ASSERT_TRUE(TapMyCard(5));
  ReportThrow(kMe, 5, {{"whose_collect", kMe}});
  Run(1.05);
  ASSERT_TRUE(overlay->activeSelf());
  EXPECT_EQ(closedImages[0]->sprite, "Cards/7");
  EXPECT_EQ(closedImages[1]->sprite, "Cards/5");
  EXPECT_TRUE(closedImages[1]->gameObject()->activeSelf());
  EXPECT_FALSE(closedImages[2]->gameObject()->activeSelf());
}

// A reconnect can clear the first-capture state but not bring it back. Points on either side show
// that a capture has happened; with 0/0 the controller keeps what it already knew, which is why
// the second row stays false.
TEST_F(GameManagerTest, ReconnectClearsFirstCollectOnlyWhenPointsWereMade) {
  struct Case {
    int myPoints, opponentPoints;
    bool consumedBefore;  // a capture already happened in this round before the reconnect
    bool expected;
  };
  const Case cases[] = {{0, 0, false, true}, {0, 0, true, false}, {3, 0, false, false}, {0, 2, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.myPoints << "/" << c.opponentPoints << " consumed " << c.consumedBefore);
    TearDown();
    SetUp();
    StartMatch(MatchStart(true));
    // The opponent's capture carries no points, so the 0/0 reconnect that follows gives no hint of
    // it and only the controller's own state can remember it.
    if (c.consumedBefore) {
      ReportThrow(kOpponent, 9, {{"whose_collect", kOpponent}});
      Run(1.05);
      RunUntilCollected();
    }
    json again = MatchStart(true);
    again["is_reconnect"] = true;
    again["my_points"] = c.myPoints;
    again["opponent_points"] = c.opponentPoints;
    StartMatch(again);
    EXPECT_EQ(gm->IsFirstCollect(), c.expected);
  }
}

TEST_F(GameManagerTest, ReconnectDealsAtOnceWithoutWaitingForCapture) {
  // Without is_reconnect, both this running capture and the "normal" game type would be reasons to
  // hold the deal back. The test sets both to show that a reconnect passes over them.
  cm->SetPlayingAnimationFlag(true);  // a capture is still flying
  json start = MatchStart(true, "normal");
  start["is_reconnect"] = true;
  EventBus::Instance().Post(CreateGameResponse(start));
  // Two frames leave no time for cards to fly, so the position checked below is one the card was
  // given at once.
  MainLoop::Instance().RunFrames(2);
  ASSERT_EQ(cm->myHand.size(), 4u);
  EXPECT_EQ(cm->pile.size(), 4u);
  EXPECT_EQ(events.cardSounds, 8);
  // The last of four cards lies at 0.9, the mirror of the -0.9 at which the wrong-throw test
  // expects the first.
  EXPECT_NEAR(cm->myHand[3]->transform().position().x, 0.9f, 1e-4);
  EXPECT_TRUE(HandTappable());
}

TEST_F(GameManagerTest, OnlyNormalMatchWaitsFiveSecondsBeforeDeal) {
  struct Case {
    const char* gameType;
    bool waits;
  };
  for (const Case& c : {Case{"normal", true}, Case{"friend", false}, Case{"lobby", false}}) {
    SCOPED_TRACE(c.gameType);
    TearDown();
    SetUp();
    EventBus::Instance().Post(CreateGameResponse(MatchStart(true, c.gameType)));
    MainLoop::Instance().RunFrame();
    EXPECT_EQ(cm->myHand.empty(), c.waits);
    // A friend or lobby match closes the loading screen with its immediate deal, while a normal
    // match has posted no loading event yet at this point.
    EXPECT_EQ(events.loadings.size(), c.waits ? 0u : 1u);
    if (!c.waits) {
      EXPECT_FALSE(events.loadings[0].IsActive());
      EXPECT_EQ(events.loadings[0].Text(), "YÜKLENİYOR");
      continue;
    }
    // 4.8 s and then 5.1 s in total, on either side of the five-second wait.
    Run(4.8);
    EXPECT_TRUE(cm->myHand.empty());
    Run(0.3);
    EXPECT_EQ(cm->myHand.size(), 4u);
  }
}

TEST_F(GameManagerTest, MatchStartSetsPointsTurnChatAndHidesInvitation) {
  json start = MatchStart(false);
  start["my_points"] = 7;
  start["opponent_points"] = 12;
  inviteArea->SetActive(true);
  StartMatch(start);
  EXPECT_EQ(events.myPoints.back(), "7");
  EXPECT_EQ(events.opponentPoints.back(), "12");
  EXPECT_FALSE(events.myTimer.back());
  EXPECT_TRUE(events.opponentTimer.back());
  EXPECT_EQ(messages.chatJoined, std::vector<std::string>{kOpponent});
  EXPECT_TRUE(chatToggleArea->activeSelf());
  EXPECT_FALSE(inviteArea->activeSelf());
  // Hide receives false because the match started; CancelGame passes true, as the invitation test
  // checks.
  EXPECT_EQ(invite.hides, std::vector<bool>{false});
  EXPECT_TRUE(gm->IsGameStart());
}

// The count starts at 53 minus total_card_count, 53 - 8 = 45, and each further deal takes off 8
// for two hands of four: 37, then 29. A new round starts from its own total instead of going on
// from 29, so 53 - 4 = 49.
TEST_F(GameManagerTest, DeckCountIs53MinusTotalAndDropsBy8PerDeal) {
  StartMatch(MatchStart(true));  // total 8
  EventBus::Instance().Post(NextMoveResponse(json{{"player_hand", {6, 7, 8, 9}}, {"opponent_card_count", 4}}));
  EventBus::Instance().Post(NextMoveResponse(json{{"player_hand", {10, 11, 12, 13}}, {"opponent_card_count", 4}}));
  EXPECT_EQ(events.pileCounts, (std::vector<int>{45, 37, 29}));
  EventBus::Instance().Post(CreateNextRoundResponse(json{{"total_card_count", 4}, {"player_hand", {1}}, {"first_pile", {2}}}));
  // A new round shows its banner before it deals, so the count is read only after that has passed.
  Run(3);
  EXPECT_EQ(events.pileCounts.back(), 49);
}

TEST_F(GameManagerTest, NextDealKeepsTurnAndDealsNewHand) {
  StartMatch(MatchStart(false));
  EventBus::Instance().Post(NextMoveResponse(json{{"player_hand", {6, 7, 8, 9}}, {"opponent_card_count", 4}}));
  Run(1);
  EXPECT_EQ(Names(cm->myHand), (std::vector<std::string>{"6", "7", "8", "9"}));
  // The hand is new but the turn is not: a further deal carries no turn field, so the opponent is
  // still to play.
  EXPECT_FALSE(HandTappable());
  EXPECT_FALSE(gm->IsMyTurn());
}

TEST_F(GameManagerTest, WrongThrowRebuildsHandFromServer) {
  StartMatch(MatchStart(true));
  ASSERT_TRUE(TapMyCard(17));
  Run(0.5);
  // The tap has put 17 on the pile without waiting for the server, which is what the correction
  // has to undo.
  ASSERT_EQ(Names(cm->pile).back(), "17");
  int soundsBefore = events.cardSounds;
  // correct_hand replaces the whole hand, order included: 17 returns to the first place and leaves
  // the pile. The checks run without advancing the clock, so the handler must finish this work
  // within Post.
  EventBus::Instance().Post(WrongThrowResponse(json{{"correct_hand", {17, 5, 30, 44}}, {"is_your_turn", true}}));
  EXPECT_EQ(Names(cm->myHand), (std::vector<std::string>{"17", "5", "30", "44"}));
  EXPECT_EQ(Names(cm->pile), (std::vector<std::string>{"1", "2", "3", "40"}));
  // Back in place at once and silently.
  EXPECT_NEAR(cm->myHand[0]->transform().position().x, -0.9f, 1e-4);
  EXPECT_NEAR(cm->myHand[0]->transform().position().y, -2.45f, 1e-4);
  EXPECT_EQ(events.cardSounds, soundsBefore);
  EXPECT_TRUE(HandTappable());
  EXPECT_TRUE(events.myTimer.back());
}

TEST_F(GameManagerTest, EndStateFollowsWinnerAfterThreeSeconds) {
  struct Case {
    json message;
    EndGameEvent::EndState expected;
  };
  // A winner that is absent and one that is null both mean a draw; any row with an id is compared
  // against the player's own.
  const Case cases[] = {{json{{"winner", kMe}}, EndGameEvent::WIN},
                        {json{{"winner", kOpponent}}, EndGameEvent::LOSE},
                        {json::object(), EndGameEvent::DRAW},
                        {json{{"winner", nullptr}}, EndGameEvent::DRAW}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.message.dump());
    TearDown();
    SetUp();
    StartMatch(MatchStart(true));
    EventBus::Instance().Post(EndGameResponse(c.message));
    // The table stays as it is for three seconds, so the last cards can be seen: no ending at 2.9
    // s, exactly one at 3.1 s.
    Run(2.9);
    EXPECT_TRUE(events.endings.empty());
    Run(0.2);
    ASSERT_EQ(events.endings.size(), 1u);
    EXPECT_EQ(events.endings[0].State(), c.expected);
    EXPECT_FALSE(gm->IsGameStart());
    EXPECT_TRUE(gm->OpponentId().empty());
    EXPECT_FALSE(chatToggleArea->activeSelf());
    // The card view empties the table half a second later.
    EXPECT_FALSE(cm->myHand.empty());
    // Brings the time since the end event to between 0.6 and 0.7 s, past the half second after
    // which the hands and the pile are cleared.
    Run(0.6);
    EXPECT_TRUE(cm->myHand.empty() && cm->pile.empty() && cm->opponentHand.empty());
  }
}

TEST_F(GameManagerTest, MatchOverDuringOpponentFoundWaitEndsAfterTheDealOnce) {
  EventBus::Instance().Post(CreateGameResponse(MatchStart(true, "normal")));
  // One second into the five-second wait, so the end arrives while there is no table to close yet.
  Run(1);
  EventBus::Instance().Post(EndGameResponse(json{{"winner", kMe}}));
  // The end waits for the deal, so the end screen never comes before the table it closes.
  Run(4.5);
  EXPECT_TRUE(events.endings.empty());
  EXPECT_EQ(cm->myHand.size(), 4u);
  // Reaches 9 s after the start. The deal falls at 5 s and the three-second hold follows it, so
  // the end is due by now, though not at the 5.5 s checked above.
  Run(3.5);
  ASSERT_EQ(events.endings.size(), 1u);
  EXPECT_EQ(events.endings[0].State(), EndGameEvent::WIN);
  Run(10);
  EXPECT_EQ(events.endings.size(), 1u);
  EXPECT_TRUE(cm->myHand.empty() && cm->pile.empty() && cm->opponentHand.empty());  // and never dealt again
}

// Messages that arrive before the cards are dealt are held and then applied in order. Applied at
// once, a throw would meet an empty table, and the later deal would bring back cards that were
// already played.
TEST_F(GameManagerTest, MessagesDuringOpponentFoundWaitApplyAfterTheDealInOrder) {
  // Wraps a message so that it is posted when the row runs, not when the table of cases is built.
  // The generic parameter keeps the concrete response type, by which handlers are subscribed.
  auto post = [](auto message) { return [message] { EventBus::Instance().Post(message); }; };
  auto thrown = [](const std::string& thrower, int card, json extra = json::object()) {
    json message = {{"thrown_user", thrower}, {"thrown_card", card}, {"player_point", 0}, {"other_point", 0}};
    message.update(extra);
    return ThrownCardResponse(message);
  };
  // This start already contains the opponent's 9 and counts three opponent cards. If the held
  // throw were applied as well, the 9 would lie on the pile twice.
  json resumed = MatchStart(true, "normal");
  resumed["is_reconnect"] = true;
  resumed["first_pile"] = {1, 2, 3, 40, 9};
  resumed["opponent_card_count"] = 3;
  struct Case {
    const char* name;
    std::vector<std::function<void()>> messages;  // all arrive one second into the wait
    std::vector<std::string> pile;
    size_t opponentCards;
    std::vector<std::string> myHand;
    bool myTurn;
    bool dealtAtOnce;  // a resumed start deals without the wait
  };
  const Case cases[] = {
      {"the opponent opens", {post(thrown(kOpponent, 9))}, {"1", "2", "3", "40", "9"}, 3, {"17", "5", "30", "44"}, true, false},
      {"the opening throw captures",
       {post(thrown(kOpponent, 27, {{"whose_collect", kOpponent}, {"player_point", 4}}))},
       {},
       3,
       {"17", "5", "30", "44"},
       true,
       false},
      {"the opponent's throw, then mine thrown by the turn timer",
       {post(thrown(kOpponent, 9)), post(thrown(kMe, 30))},
       {"1", "2", "3", "40", "9", "30"},
       3,
       {"17", "5", "44"},
       false,
       false},
      {"a resumed start replaces the held throw", {post(thrown(kOpponent, 9)), post(CreateGameResponse(resumed))},
       {"1", "2", "3", "40", "9"}, 3, {"17", "5", "30", "44"}, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    EventBus::Instance().Post(CreateGameResponse(MatchStart(false, "normal")));
    Run(1);
    for (const auto& message : c.messages) message();
    // A resumed start skips these checks because its cards are on the table long before 4.8 s.
    if (!c.dealtAtOnce) {
      Run(3.8);  // the opponent-found wait goes on: nothing lands on the empty table
      EXPECT_TRUE(cm->pile.empty());
      EXPECT_TRUE(cm->opponentHand.empty());
      Run(0.5);  // dealt at 5 s, the cards still flying out: the throw waits for them
      EXPECT_EQ(cm->opponentHand.size(), 4u);
      EXPECT_EQ(Names(cm->pile), (std::vector<std::string>{"1", "2", "3", "40"}));
    }
    // Ample time for the held throws, a capture and its animation to finish, since the rows
    // compare only the final state.
    Run(5);
    EXPECT_EQ(Names(cm->pile), c.pile);
    EXPECT_EQ(cm->opponentHand.size(), c.opponentCards);
    EXPECT_EQ(Names(cm->myHand), c.myHand);
    EXPECT_EQ(gm->IsMyTurn(), c.myTurn);
    EXPECT_EQ(HandTappable(), c.myTurn);
  }
}

// A table that never started (the own table left before anybody sat down) has no last capture
// to keep on show: the end is passed on at once.
TEST_F(GameManagerTest, MatchOverBeforeItStartedEndsAtOnce) {
  EventBus::Instance().Post(EndGameResponse(json::object()));
  Run(0.1);
  ASSERT_EQ(events.endings.size(), 1u);
  EXPECT_EQ(events.endings[0].State(), EndGameEvent::DRAW);
  EXPECT_FALSE(gm->IsGameStart());
}

TEST_F(GameManagerTest, PistiPlaysSoundBannerAndLeavesFirstCollect) {
  StartMatch(MatchStart(true));
  // Worth ten points, but unlike whose_collect it leaves the first capture of the round still to
  // come.
  ReportThrow(kMe, 14, {{"whose_pisti", kMe}, {"player_point", 10}, {"other_point", 0}});
  Run(1.05);
  // The recorded flag is true for my own pisti and false for the opponent's; go by these values,
  // not by the getter's name.
  EXPECT_EQ(events.pistiSounds, std::vector<bool>{true});
  EXPECT_EQ(events.myPoints.back(), "10");
  EXPECT_TRUE(gm->IsFirstCollect());
  // The banner is read at 1.25, 2.15 and 2.55 s after the report: full size at the first two, gone
  // at the third.
  Run(0.2);
  EXPECT_NEAR(pistiArea->transform().localScale().x, 1.0f, 0.02f);  // held for a second
  Run(0.9);
  EXPECT_NEAR(pistiArea->transform().localScale().x, 1.0f, 0.02f);
  Run(0.4);
  EXPECT_NEAR(pistiArea->transform().localScale().x, 0.0f, 1e-4);

  ReportThrow(kOpponent, 40, {{"whose_pisti", kOpponent}, {"player_point", 10}, {"other_point", 10}});
  Run(1.05);
  EXPECT_EQ(events.pistiSounds, (std::vector<bool>{true, false}));
  EXPECT_EQ(events.opponentPoints.back(), "10");
}

TEST_F(GameManagerTest, NewRoundWaitsForCaptureAndResetsFirstCollect) {
  StartMatch(MatchStart(false));
  // Uses up the first-capture state, so that its return to true below can only come from the new
  // round.
  ReportThrow(kOpponent, 9, {{"whose_collect", kOpponent}});
  Run(1.05);
  ASSERT_TRUE(RunUntilCollected());
  ASSERT_FALSE(gm->IsFirstCollect());
  // Set by hand so that the capture lasts as long as the test wants. The banner comes and goes
  // meanwhile, but the reset and the deal must wait until the flag drops.
  cm->SetPlayingAnimationFlag(true);  // a capture that goes on
  EventBus::Instance().Post(CreateNextRoundResponse(
      json{{"is_your_turn", true}, {"total_card_count", 12}, {"opponent_card_count", 4}, {"player_hand", {6, 7, 8, 9}}, {"first_pile", {20, 21, 22, 23}}}));
  Run(0.6);
  EXPECT_NEAR(newRoundArea->transform().localScale().x, 1.0f, 1e-4);
  Run(2);
  EXPECT_NEAR(newRoundArea->transform().localScale().x, 0.0f, 1e-4);
  EXPECT_FALSE(gm->IsFirstCollect());  // still waiting for the capture
  cm->SetPlayingAnimationFlag(false);
  Run(1.2);
  EXPECT_TRUE(gm->IsFirstCollect());
  // 53 minus the 12 cards of this message.
  EXPECT_EQ(events.pileCounts.back(), 41);
  EXPECT_EQ(Names(cm->pile), (std::vector<std::string>{"20", "21", "22", "23"}));
  EXPECT_EQ(Names(cm->myHand), (std::vector<std::string>{"6", "7", "8", "9"}));
  EXPECT_TRUE(HandTappable());
}

// A match that starts within the ten seconds cancels the give-up, and so does a table that is no
// longer on screen. The clock is read at 9.8 s and 10.2 s.
TEST_F(GameManagerTest, RematchWaitGivesUpAfterTenSecondsOnlyWhenNoMatchStarted) {
  struct Case {
    const char* name;
    bool matchStarts;
    bool tableShown;
    bool givenUp;
  };
  const Case cases[] = {{"nobody came", false, true, true},
                        {"the match started", true, true, false},
                        {"the table is no longer shown", false, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    screens.gameAreaShown = c.tableShown;
    EventBus::Instance().Post(WaitingForDuello());
    Run(5);
    if (c.matchStarts) EventBus::Instance().Post(CreateGameResponse(MatchStart(true, "friend")));
    Run(4.8);
    EXPECT_EQ(events.duelloGivenUp, 0);
    Run(0.4);
    EXPECT_EQ(events.duelloGivenUp, c.givenUp ? 1 : 0);
    if (c.givenUp) {
      EXPECT_FALSE(events.loadings.back().IsActive());
      EXPECT_EQ(events.loadings.back().Text(), "YÜKLENİYOR");
    }
  }
}

TEST_F(GameManagerTest, FriendInvitationIgnoredDuringRunningMatch) {
  EventBus::Instance().Post(PlayWithFriendEvent("friend-1"));
  EXPECT_TRUE(inviteArea->activeSelf());
  EXPECT_EQ(invite.shows, 1);
  EXPECT_EQ(invite.invited, std::vector<std::string>{"friend-1"});
  // An empty id opens the invitation window without sending an invitation, so shows grows while
  // invited does not.
  EventBus::Instance().Post(PlayWithFriendEvent(""));
  EXPECT_EQ(invite.shows, 2);
  EXPECT_EQ(invite.invited.size(), 1u);

  StartMatch(MatchStart(true));
  // During a match the request is dropped entirely: no window and no invitation to friend-2.
  EventBus::Instance().Post(PlayWithFriendEvent("friend-2"));
  EXPECT_EQ(invite.shows, 2);
  EXPECT_FALSE(inviteArea->activeSelf());

  gm->CancelGame();
  EXPECT_EQ(invite.hides.back(), true);
}

TEST_F(GameManagerTest, OpponentProfileOfBotIsShownWithoutServerCall) {
  json start = MatchStart(true);
  // A bot's id is the player's own id with "b" added, here "me-123b". Its name and chips come with
  // the start message, so the profile can be shown without asking the server.
  start["opponent_id"] = std::string(kMe) + "b";
  start["bot_name"] = "Bot Ali";
  start["bot_chip"] = "5000";
  StartMatch(start);
  EXPECT_TRUE(Scene::Tap(gm->opponentAreaButton->gameObject()));
  ASSERT_EQ(profiles.bots.size(), 1u);
  EXPECT_EQ(profiles.bots[0].username, "Bot Ali");
  EXPECT_TRUE(net.profileRequests.empty());

  // The second start replaces the opponent on the same controller, so this also checks that the
  // bot does not linger: the same button now sends a request for the human's id.
  StartMatch(MatchStart(true));  // a human this time
  EXPECT_TRUE(Scene::Tap(gm->opponentAreaButton->gameObject()));
  EXPECT_TRUE(Scene::Tap(gm->myAreaButton->gameObject()));
  EXPECT_EQ(net.profileRequests, (std::vector<std::string>{kOpponent, kMe}));
  gm->LeaveGame();
  EXPECT_EQ(screens.leaveAsked, 1);
}

}  // namespace
