/*
 * Runs the screen flow against hand-built objects and recording fakes. The fixture wires a
 * UIManager while its host is inactive and then activates it; tests post server or player events
 * on the bus, or call the manager directly, and step the main loop where the flow waits. Results
 * are read from which objects are active, the texts shown, the fakes' call lists, the stored
 * preferences and the events counted by Recorder. Checks made straight after a Post rely on the
 * handlers having run within it.
 */
#include "Fakes.h"
#include "ScreensFixture.h"
#include "core/events/DisconnectEvent.h"
#include "core/events/EndGameEvent.h"
#include "core/events/InAppInitializedEvent.h"
#include "core/events/LoadingEvent.h"
#include "core/events/LoginResponse.h"
#include "core/events/LostGameSoundEvent.h"
#include "core/events/MatchFoundEvent.h"
#include "core/events/MatchmakingFailedEvent.h"
#include "core/events/OpenBuyChipsScreen.h"
#include "core/events/PlayMainMusicEvent.h"
#include "core/events/PlayMyTimer.h"
#include "core/events/PlayOpponentTimer.h"
#include "core/events/QuitAppEvent.h"
#include "core/events/ShouldShowCampaignEvent.h"
#include "core/events/ShowDuelloResponse.h"
#include "core/events/ShowFacebookPopup.h"
#include "core/events/ShowFiveStarPopup.h"
#include "core/events/SpecialOfferEvent.h"
#include "core/events/StartMatchEvent.h"
#include "core/events/StartMatchmakingEvent.h"
#include "core/events/UpdateCCUCountEvent.h"
#include "core/events/UpdateMyPoint.h"
#include "core/events/UpdateOpponentPoint.h"
#include "core/events/UpdatePileCountEvent.h"
#include "core/events/UpdateUserModel.h"
#include "core/events/UserModelChangedEvent.h"
#include "core/events/WinGameSoundEvent.h"
#include "core/utils/ChipUtils.h"
#include "net/CreateGameResponse.h"
#include "net/CreateNextRoundResponse.h"
#include "net/ThrownCardResponse.h"
#include "screens/LoadingWidgetManager.h"
#include "screens/UIManager.h"

using namespace screens_test;

namespace {

// Holds the screens, the fakes and the manager under test. Nobody is signed in by SetUp, so a test
// that needs a player calls SignIn before it triggers the flow.
class UIManagerTest : public ScreensFixture {
 protected:
  void SetUp() override {
    ScreensFixture::SetUp();
    // The first argument is the decimal sign and the second the thousands separator. Fixing both
    // keeps expected texts such as "1.5M" and "999,999" the same on every machine.
    Utils::ChipUtils::SetNumberFormat(".", ",");
    GameObject* canvas = Scene::CreateCanvas("Screens");
    // Only the menu starts visible, as on entering the lobby; the table, store, invitation area
    // and loading cover start hidden.
    menu = Object("Menu", canvas);
    game = Object("Table", canvas, false);
    waiting = Object("Waiting", game, false);
    store = Object("Store", canvas, false);
    inviteArea = Object("Invite", canvas, false);
    // More backgrounds than the two rooms that Rooms creates. All three start active under the
    // hidden table, so a test can see that the unused ones are switched off.
    for (int i = 0; i < 3; ++i) backgrounds.push_back(Object("Background" + std::to_string(i), game));
    removeAd = Object("RemoveAd", menu, false);
    storeIcon = Object("StoreIcon", menu);
    badge = Object("CampaignBadge", menu, false);
    GameObject* loadingObject = Object("Loading", canvas, false);
    loading = loadingObject->AddComponent<LoadingWidgetManager>();
    loading->text = TextOn("Caption", loadingObject);

    // Created inactive so that the component can be linked in full first; the SetActive at the end
    // of SetUp lets it begin with every link in place.
    GameObject* host = Object("UIManager", nullptr, false);
    ui = host->AddComponent<UIManager>();
    ui->menuArea = menu;
    ui->tableSelectArea = &openTables;
    ui->matchmakingManager = &matchmaking;
    ui->gameArea = game;
    ui->waitingForOpponentView = waiting;
    ui->gameEndManager = &endScreen;
    ui->storeArea = store;
    ui->friendPanel = &friends;
    ui->top25Area = &leaderboard;
    ui->ifm = &invite;
    ui->ifmArea = inviteArea;
    ui->loadingWidget = loading;
    ui->myTimer = &myTimer;
    ui->opponentTimer = &opponentTimer;
    ui->myPoints = TextOn("MyPoints", game);
    ui->opponentPoints = TextOn("OpponentPoints", game);
    ui->myCardCount = TextOn("MyCardCount", game);
    ui->opponentCardCount = TextOn("OpponentCardCount", game);
    ui->thrownCardPoint = TextOn("ThrownCardPoint", game);
    ui->pileCount = TextOn("PileCount", game);
    ui->myName = TextOn("MyName", game);
    ui->myChips = TextOn("MyChips", game);
    ui->opponentName = TextOn("OpponentName", game);
    ui->opponentChips = TextOn("OpponentChips", game);
    ui->myProfileImage = GameObject::Create("MyPP", game)->AddComponent<Image>();
    ui->opponentProfileImage = GameObject::Create("OpponentPP", game)->AddComponent<Image>();
    // The picture a profile image falls back to after a match; the end-of-match test looks for
    // this exact value.
    ui->defaultImage = "PP/defaultpp";
    ui->bgImageList = backgrounds;
    ui->addFriendButton = ButtonOn("AddFriend", game);
    ui->removeAdButton = removeAd;
    ui->storeIcon = storeIcon;
    ui->campaignAreaBadge = badge;
    ui->ccuCount = TextOn("Ccu", menu);
    ui->nm = &network;
    ui->mm = &messages;
    ui->pm = &purchases;
    ui->am = &ads;
    // Records the address and shows it as the sprite at once, so tests can check both the order of
    // requests and the image each one filled.
    ui->getImage = [this](const std::string& url, Image* image) {
      pictures.push_back(url);
      image->sprite = url;
    };
    host->SetActive(true);
  }

  // Posts a match start with usable defaults. Overrides replace whole top-level entries and leave
  // the rest, so {{"opponent_id", "p2"}} changes only the opponent. Numbers are given as strings,
  // as the flow receives them here. table_id "2" stands for room index 1.
  void CreateGame(nlohmann::json overrides = nlohmann::json::object()) {
    nlohmann::json m = {{"my_name", "Ayşe"},          {"opponent_name", "Rakip"},
                        {"my_chips", "1500000"},      {"opponent_chips", "999999"},
                        {"game_prize", "500"},        {"game_point", "51"},
                        {"my_points", "0"},           {"opponent_points", "0"},
                        {"table_id", "2"},            {"opponent_id", "p1"},
                        {"your_total_card", "0"},     {"opponent_total_card", "0"},
                        {"my_profile_url", "http://pp/me"}, {"opponent_profile_url", "http://pp/them"}};
    m.update(overrides);
    EventBus::Instance().Post(CreateGameResponse(m));
  }

  // The server's end of the match, then the screen flow's half-second wait.
  void EndMatch(const std::string& winnerId) {
    // Needs a signed-in player, whose id tells a win from a loss. The run of 0.6 seconds goes just
    // past the half-second wait, so the result is on screen when this returns.
    EventBus::Instance().Post(EndGameEvent(winnerId, UserModelManager::UserId()));
    MainLoop::Instance().RunFor(0.6);
  }

  // These have no initial value and are valid only after SetUp. The scene owns the objects; the
  // fixture just points at them.
  GameObject *menu, *game, *waiting, *store, *inviteArea, *removeAd, *storeIcon, *badge;
  std::vector<GameObject*> backgrounds;
  LoadingWidgetManager* loading = nullptr;
  UIManager* ui = nullptr;
  // The manager keeps the addresses of these fakes, so they have to live as long as the fixture.
  FakeOpenTables openTables;
  FakeMatchmaking matchmaking;
  FakeEndScreen endScreen;
  FakeFriendManager friends;
  FakeLeaderboard leaderboard;
  FakeInviteFriends invite;
  FakeTimer myTimer, opponentTimer;
  FakeNetwork network;
  FakeMessageManager messages;
  FakePurchaseManager purchases;
  FakeAdManager ads;
  std::vector<std::string> pictures;
};

}  // namespace

TEST_F(UIManagerTest, EndOfMatchShowsTheResultAndOffersTheLastChanceNeverAfterADraw) {
  struct Case {
    std::string winner;
    std::string panel;
    std::string lastChance;  // "" when not offered
    bool winSound;
  };
  // The winner id is compared with the player's "u42" as a whole: "u42b" shares its beginning but
  // still loses. An empty id is a draw, which plays the winning sound and makes no last-chance
  // offer. The panel text says human only when the winner is "p1", the opponent's id in
  // CreateGame.
  const std::vector<Case> cases = {
      {"", "PlayDraw Rakip 500 bot", "", true},
      {"u42", "PlayWin Ayşe 500", "ShowLastChance won 500", true},
      {"p1", "PlayLose Rakip 500 human", "ShowLastChance lost 500", false},
      {"u42b", "PlayLose Rakip 500 bot", "ShowLastChance lost 500", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("winner '" + c.winner + "'");
    // Every other condition of the last chance holds; ads are removed, so no interstitial.
    SignIn(1000, 10, {{"remove_ad", true}});
    // Set again for every case, so that an offer made in an earlier pass cannot decide a later
    // one.
    UserModelManager::SetLastChance(true);
    ads.rewardedLoaded = true;
    Recorder<Events::WinGameSoundEvent> win;
    Recorder<Events::LostGameSoundEvent> lost;
    CreateGame();
    // Cleared after the match start, because the whole list is compared below and may hold only
    // what the end of the match adds.
    endScreen.calls.clear();
    EndMatch(c.winner);
    std::vector<std::string> expected = {c.panel};
    if (!c.lastChance.empty()) expected.push_back(c.lastChance);
    EXPECT_EQ(endScreen.calls, expected);
    EXPECT_EQ(win.count, c.winSound ? 1 : 0);
    EXPECT_EQ(lost.count, c.winSound ? 0 : 1);
    EXPECT_TRUE(ads.calls.empty());
    // The recorder dies with this pass of the loop, so it leaves the bus first; the next case then
    // counts from zero with a new one.
    EventBus::Instance().Unsubscribe(&win, &Recorder<Events::WinGameSoundEvent>::On);
    EventBus::Instance().Unsubscribe(&lost, &Recorder<Events::LostGameSoundEvent>::On);
  }
}

TEST_F(UIManagerTest, InterstitialFollowsAMatchFromTheFourthPlayedUnlessAdsAreRemoved) {
  struct Case {
    int played;
    bool removeAd;
    bool isWhat;
    bool interstitial;
  };
  // Three matches are one too few and four are enough. The removed ads and the remote flag each
  // block the interstitial on their own, the flag even at nine matches.
  for (const Case& c : std::vector<Case>{{3, false, false, false},
                                         {4, false, false, true},
                                         {4, true, false, false},
                                         {9, false, true, false}}) {
    SCOPED_TRACE(std::to_string(c.played) + (c.removeAd ? " removed" : "") + (c.isWhat ? " what" : ""));
    SignIn(1000, c.played, {{"remove_ad", c.removeAd}});
    UserModelManager::SetIsWhat(c.isWhat);
    ads.calls.clear();
    Recorder<Events::LostGameSoundEvent> lost;
    CreateGame();
    EndMatch("p1");
    EXPECT_EQ(ads.Count("ShowInterstitial lost"), c.interstitial ? 1 : 0);
    // On the interstitial's path the advertising plays the result sound.
    EXPECT_EQ(lost.count, c.interstitial ? 0 : 1);
    EventBus::Instance().Unsubscribe(&lost, &Recorder<Events::LostGameSoundEvent>::On);
  }
}

TEST_F(UIManagerTest, LastChanceFollowsTheInterstitialOnlyWhenItClosedWithSuccess) {
  // Six matches satisfy both limits: at least four for the interstitial and more than five for the
  // last chance. Ads are not removed, so the offer has to wait for the interstitial's callback.
  SignIn(1000, 6);
  UserModelManager::SetLastChance(true);
  ads.rewardedLoaded = true;
  CreateGame();
  EndMatch("p1");
  // The fake keeps the callback instead of running it, so the test decides how the advertisement
  // ended. The assertion stops the test before an empty callback is called.
  ASSERT_TRUE(ads.interstitialDone);
  ads.interstitialDone(false);
  EXPECT_EQ(endScreen.Count("ShowLastChance lost 500"), 0);

  // No new match start is needed: the prize of 500 is still known, and the failed interstitial has
  // not used up the last chance.
  EndMatch("p1");
  ads.interstitialDone(true);
  EXPECT_EQ(endScreen.Count("ShowLastChance lost 500"), 1);
}

TEST_F(UIManagerTest, LastChanceNeedsMoreThanFiveMatchesAndANonBuyer) {
  // Each refusal breaks one condition: five matches is the limit itself and not enough, and at six
  // a buyer is still refused. With ads removed no interstitial comes between, so the offer appears
  // directly after the wait.
  for (auto [played, buyer, offered] : {std::tuple{5, false, false}, std::tuple{6, true, false},
                                        std::tuple{6, false, true}}) {
    SCOPED_TRACE(std::to_string(played) + (buyer ? " buyer" : ""));
    SignIn(1000, played, {{"remove_ad", true}}, {}, buyer);
    UserModelManager::SetLastChance(true);
    ads.rewardedLoaded = true;
    endScreen.calls.clear();
    CreateGame();
    EndMatch("p1");
    EXPECT_EQ(endScreen.Count("ShowLastChance lost 500"), offered ? 1 : 0);
  }
}

TEST_F(UIManagerTest, EndOfMatchWaitsHalfASecondThenLeavesTheTableAndForgetsTheSavedMatch) {
  SignIn(1000, 2);
  Recorder<UpdateUserModel> update;
  Recorder<ShouldShowCampaignEvent> campaign;
  EventBus::Instance().Post(MatchFoundEvent("m-1", false, false, false));
  EXPECT_EQ(PlayerPrefs::GetString("match_id"), "m-1");
  EventBus::Instance().Post(StartMatchEvent());
  CreateGame();
  EventBus::Instance().Post(PlayMyTimer(true));
  // Posted directly instead of through EndMatch, so the state before the wait can be checked. The
  // request to refresh the player goes out at once; the end screen does not.
  EventBus::Instance().Post(EndGameEvent("u42", "u42"));
  EXPECT_EQ(update.count, 1);
  // At 0.4 seconds the table must still be up; the next 0.2 bring the total to 0.6, past the half
  // second.
  MainLoop::Instance().RunFor(0.4);
  EXPECT_FALSE(endScreen.shown);
  EXPECT_TRUE(game->activeSelf());
  MainLoop::Instance().RunFor(0.2);
  EXPECT_TRUE(endScreen.shown);
  EXPECT_FALSE(game->activeSelf());
  // A saved match id would make the game try to rejoin a match that is over.
  EXPECT_FALSE(PlayerPrefs::HasKey("match_id"));
  EXPECT_EQ(ui->opponentName->text, "");
  EXPECT_EQ(ui->opponentChips->text, "");
  EXPECT_EQ(ui->opponentProfileImage->sprite, "PP/defaultpp");
  EXPECT_EQ(ui->myProfileImage->sprite, "PP/defaultpp");
  EXPECT_FALSE(myTimer.shown);
  EXPECT_EQ(campaign.count, 1);
}

TEST_F(UIManagerTest, BackKeyAsksToQuitOnlyOutsideTheMatchAndTheSearch) {
  struct Case {
    bool tableShown, searching, asks;
  };
  for (const Case& c : std::vector<Case>{{false, false, true}, {true, false, false}, {false, true, false}}) {
    Recorder<QuitAppEvent> quit;
    // The table and the search are set by hand, one at a time, to show that either one alone
    // suppresses the question.
    game->SetActive(c.tableShown);
    matchmaking.active = c.searching;
    ui->BackKeyPressed();
    EXPECT_EQ(quit.count, c.asks ? 1 : 0);
    EventBus::Instance().Unsubscribe(&quit, &Recorder<QuitAppEvent>::On);
  }
}

TEST_F(UIManagerTest, SpecialOfferOnTheFirstThreeReturnsWithoutChipsForTheCheapestRoom) {
  Rooms(100);
  SignIn(0, 3);
  Recorder<SpecialOfferEvent> offers;
  // Four returns without chips give three offers, so the fourth is held back. The loop runs 0.2
  // seconds after each return because the offer is not expected in the same call.
  for (int i = 0; i < 4; ++i) {
    ui->ReturnToLobby(false);
    MainLoop::Instance().RunFor(0.2);
  }
  EXPECT_EQ(offers.count, 3);

  // 150 chips cover the cheapest room's 100, so no offer is due, but this return also starts the
  // count afresh: the next one without chips makes the fourth offer.
  UserModelManager::SetChips(150);
  ui->ReturnToLobby(false);
  MainLoop::Instance().RunFor(0.2);
  EXPECT_EQ(offers.count, 3);
  UserModelManager::SetChips(0);
  ui->ReturnToLobby(false);
  MainLoop::Instance().RunFor(0.2);
  EXPECT_EQ(offers.count, 4);
}

TEST_F(UIManagerTest, SocialNetworkOfferComesOnceAtTheFirstReturnAfterTheKeyIsSet) {
  SignIn(1000, 0);
  Recorder<ShowFacebookPopup> offer;
  // The first return only stores 1 under the key. The second finds it, makes the offer and stores
  // 0, and the third finds 0 and stays quiet. The default of -1 in the checks keeps a missing key
  // apart from a stored 0.
  ui->ReturnToLobby(false);
  EXPECT_EQ(offer.count, 0);
  EXPECT_EQ(PlayerPrefs::GetInt(UIManager::FACEBOOK_POPUP_KEY, -1), 1);
  ui->ReturnToLobby(false);
  EXPECT_EQ(offer.count, 1);
  EXPECT_EQ(PlayerPrefs::GetInt(UIManager::FACEBOOK_POPUP_KEY, -1), 0);
  ui->ReturnToLobby(false);
  EXPECT_EQ(offer.count, 1);
}

TEST_F(UIManagerTest, SocialNetworkOfferIsNeverMadeToALinkedPlayerOrUnderTheRemoteSwitch) {
  Recorder<ShowFacebookPopup> offer;
  // A facebook_id in the login data marks the player as linked. The second sign-in has none, so
  // there the flag alone must block the offer.
  SignIn(1000, 3, {}, {{"facebook_id", "fb1"}});
  ui->ReturnToLobby(false);
  SignIn(1000, 3);
  UserModelManager::SetIsWhat(true);
  ui->ReturnToLobby(false);
  EXPECT_EQ(offer.count, 0);
  // The key must not be stored either, or a later return could find it and make the offer.
  EXPECT_FALSE(PlayerPrefs::HasKey(UIManager::FACEBOOK_POPUP_KEY));
}

TEST_F(UIManagerTest, RatingOfferIsMadeOnceAfterTheSecondMatch) {
  Recorder<ShowFiveStarPopup> offer;
  SignIn(1000, 1);
  ui->ReturnToLobby(false);
  EXPECT_EQ(offer.count, 0);
  // One match is not enough. At two, the first return makes the offer and the second must not
  // repeat it.
  UserModelManager::SetTotalPlayed(2);
  ui->ReturnToLobby(false);
  ui->ReturnToLobby(false);
  EXPECT_EQ(offer.count, 1);
}

TEST_F(UIManagerTest, ReturnToLobbyShowsTheMenuWithItsMusicAndEndsTheChat) {
  SignIn(1000, 0);
  Recorder<Events::PlayMainMusicEvent> music;
  game->SetActive(true);
  menu->SetActive(false);
  ui->ReturnToLobby(true);
  // Passing true makes the return tell the server to quit matchmaking. The whole list is compared,
  // so a second request would fail the test.
  EXPECT_EQ(network.calls, std::vector<std::string>{"QuitMatchmaking"});
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_FALSE(game->activeSelf());
  EXPECT_EQ(endScreen.Count("Hide"), 1);
  EXPECT_EQ(messages.Count("EndChat"), 1);
  // Stops here unless exactly one event came, since the next line reads the last recorded one.
  ASSERT_EQ(music.count, 1);
  EXPECT_FALSE(music.last->IsStop());
}

TEST_F(UIManagerTest, ARefusedRematchGivesUpItsWaitingTableAndForgetsItsMatch) {
  // The rematch table waits as the current match; refused (or unanswered), it is cancelled like
  // any waiting table, so that the next room tap searches instead of rejoining it.
  SignIn(1000, 1);
  PlayerPrefs::SetString(UIManager::MATCH_ID_KEY, "rematch-1");
  game->SetActive(true);
  menu->SetActive(false);
  EventBus::Instance().Post(ShowDuelloResponse());
  // The waiting table is cancelled, and QuitMatchmaking, which a plain return with true sends,
  // must not be in the list.
  EXPECT_EQ(network.calls, std::vector<std::string>{"CancelWaitingTable"});
  EXPECT_FALSE(PlayerPrefs::HasKey(UIManager::MATCH_ID_KEY));
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_FALSE(game->activeSelf());
  EXPECT_EQ(messages.Count("EndChat"), 1);
}

TEST_F(UIManagerTest, AddFriendButtonAsksOnlyTheCurrentOpponent) {
  SignIn(1000, 3);
  // Plays one match against "p1" first, so that an opponent id left over from it would show up in
  // the request below.
  EventBus::Instance().Post(StartMatchEvent());
  CreateGame({{"opponent_id", "p1"}});
  EndMatch("p1");
  EventBus::Instance().Post(StartMatchEvent());
  CreateGame({{"opponent_id", "p2"}});
  EXPECT_TRUE(ui->addFriendButton->gameObject()->activeSelf());
  ui->addFriendButton->Click();
  // The complete list is compared: one click gives one request, even though two matches have been
  // set up on the same button.
  EXPECT_EQ(friends.calls, std::vector<std::string>{"AddFriend p2"});
  EXPECT_FALSE(ui->addFriendButton->gameObject()->activeSelf());

  // A player who is already a friend is not offered the button, although the match start would
  // otherwise show it.
  friends.friends = {"p3"};
  CreateGame({{"opponent_id", "p3"}});
  EXPECT_FALSE(ui->addFriendButton->gameObject()->activeSelf());
}

TEST_F(UIManagerTest, TableIsFilledFromTheMatchStart) {
  // Signed in with 10 chips on purpose: the match start carries 1500000, and the player record
  // must take over that number.
  SignIn(10, 3);
  Rooms(100);
  game->SetActive(true);
  waiting->SetActive(true);
  inviteArea->SetActive(true);
  CreateGame({{"game_point", "101"}, {"my_points", "7"}, {"opponent_points", "12"}});
  EXPECT_EQ(ui->myPoints->text, "7/101");
  EXPECT_EQ(ui->opponentPoints->text, "12/101");
  EXPECT_EQ(ui->myName->text, "Ayşe");
  EXPECT_EQ(ui->opponentName->text, "Rakip");
  EXPECT_EQ(ui->myChips->text, "1.5M");
  EXPECT_EQ(ui->opponentChips->text, "999,999");
  EXPECT_EQ(ui->myChips->color, Color::FromBytes(255, 209, 58));
  // Room indexes start at 0, so table_id "2" gives index 1, and of the three backgrounds only the
  // second stays on.
  EXPECT_EQ(TableManager::CurrentRoomId(), 1);
  EXPECT_FALSE(backgrounds[0]->activeSelf());
  EXPECT_TRUE(backgrounds[1]->activeSelf());
  EXPECT_FALSE(backgrounds[2]->activeSelf());
  EXPECT_FALSE(waiting->activeSelf());
  EXPECT_FALSE(inviteArea->activeSelf());
  EXPECT_EQ(invite.calls, std::vector<std::string>{"Hide"});
  EXPECT_EQ(pictures, (std::vector<std::string>{"http://pp/me", "http://pp/them"}));
  EXPECT_EQ(UserModelManager::OpponentPp(), "http://pp/them");
  EXPECT_EQ(UserModelManager::Chips(), 1500000);
  EXPECT_EQ(UserModelManager::GetMatchBet(), 500);

  // The updates carry the new points alone; the target of 101 is remembered from the match start,
  // which turns "9" into "9/101".
  EventBus::Instance().Post(UpdateMyPoint("9"));
  EventBus::Instance().Post(UpdateOpponentPoint("14"));
  EventBus::Instance().Post(UpdatePileCountEvent(29));
  EXPECT_EQ(ui->myPoints->text, "9/101");
  EXPECT_EQ(ui->opponentPoints->text, "14/101");
  EXPECT_EQ(ui->pileCount->text, "29");
}

TEST_F(UIManagerTest, CapturedCardCountersAndThePileValueFollowTheThrows) {
  SignIn(1000, 3);
  CreateGame({{"your_total_card", "4"}, {"opponent_total_card", "6"}});
  // A throw that captures nothing leaves both counters alone and shows the pile's new value.
  EventBus::Instance().Post(ThrownCardResponse(nlohmann::json{{"thrown_card", "12"}, {"thrown_card_point", "3"}}));
  EXPECT_EQ(ui->myCardCount->text, "4");
  EXPECT_EQ(ui->opponentCardCount->text, "6");
  EXPECT_EQ(ui->thrownCardPoint->text, "3");
  // A capture by "u42" sets only that player's counter, here from 4 to 9. The pile is then empty,
  // so its value shows 0 although the message carries 5. The whose_pisti message below clears it
  // in the same way.
  EventBus::Instance().Post(ThrownCardResponse(nlohmann::json{
      {"whose_collect", "u42"}, {"your_total_card", "9"}, {"thrown_card_point", "5"}}));
  EXPECT_EQ(ui->myCardCount->text, "9");
  EXPECT_EQ(ui->opponentCardCount->text, "6");
  EXPECT_EQ(ui->thrownCardPoint->text, "0");
  EventBus::Instance().Post(ThrownCardResponse(nlohmann::json{{"whose_pisti", "p1"}, {"thrown_card_point", "2"}}));
  EXPECT_EQ(ui->thrownCardPoint->text, "0");
  // A new round has to clear counters that still hold 9 and 6 from the one before.
  EventBus::Instance().Post(CreateNextRoundResponse(nlohmann::json::object()));
  EXPECT_EQ(ui->myCardCount->text, "0");
  EXPECT_EQ(ui->opponentCardCount->text, "0");
  EXPECT_EQ(ui->thrownCardPoint->text, "0");
}

TEST_F(UIManagerTest, TurnTimerShowsTenDownToZeroOnlyWhileItRuns) {
  EventBus::Instance().Post(PlayMyTimer(true));
  EXPECT_TRUE(myTimer.shown);
  EXPECT_FALSE(opponentTimer.shown);
  Frames();
  EXPECT_EQ(myTimer.value, 10);
  // After 3.5 seconds about 6.5 remain and 7 is shown. The 9 seconds that follow run past the end,
  // where the display stays at 0 and does not go negative.
  MainLoop::Instance().RunFor(3.5);
  EXPECT_EQ(myTimer.value, 7);
  MainLoop::Instance().RunFor(9);
  EXPECT_EQ(myTimer.value, 0);
  EXPECT_EQ(opponentTimer.value, 10);

  // Stopping hides the timer and puts it back to 10, so the next turn does not open with the old
  // 0. The opponent's timer then shows 9 with about 8.9 seconds left.
  EventBus::Instance().Post(PlayMyTimer(false));
  EventBus::Instance().Post(PlayOpponentTimer(true));
  Frames();
  EXPECT_FALSE(myTimer.shown);
  EXPECT_TRUE(opponentTimer.shown);
  EXPECT_EQ(myTimer.value, 10);
  MainLoop::Instance().RunFor(1.1);
  EXPECT_EQ(opponentTimer.value, 9);
}

TEST_F(UIManagerTest, FailedSearchLeavesThePlayerOnTheMenuOrTheOpenTables) {
  // From the menu: the search hid it.
  EventBus::Instance().Post(StartMatchmakingEvent(0));
  EXPECT_FALSE(menu->activeSelf());
  EventBus::Instance().Post(MatchmakingFailedEvent());
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_FALSE(game->activeSelf());

  // From the open tables: shown again (its refresh restarts), the menu stays hidden.
  ui->ShowTableSelect();
  // The search starts from the open tables this time. The call list is emptied afterwards, so the
  // single "Show" expected below can come only from the failure.
  EventBus::Instance().Post(StartMatchmakingEvent(0));
  openTables.calls.clear();
  EventBus::Instance().Post(MatchmakingFailedEvent());
  EXPECT_EQ(openTables.calls, std::vector<std::string>{"Show"});
  EXPECT_FALSE(menu->activeSelf());
}

TEST_F(UIManagerTest, LostConnectionThatMustBeShownReturnsToTheMenu) {
  EventBus::Instance().Post(DisconnectEvent(false));
  game->SetActive(true);
  menu->SetActive(false);
  // With false the loss need not be shown, so a running table stays open and no panel is touched.
  // The single "Hide" in each list further down confirms that these earlier events closed nothing.
  EventBus::Instance().Post(DisconnectEvent(false));
  EXPECT_TRUE(game->activeSelf());
  EXPECT_TRUE(friends.calls.empty());

  // The store is opened as well, to show that the return also closes a screen lying over the
  // table.
  store->SetActive(true);
  EventBus::Instance().Post(DisconnectEvent(true));
  EXPECT_FALSE(game->activeSelf());
  EXPECT_TRUE(menu->activeSelf());
  EXPECT_FALSE(store->activeSelf());
  EXPECT_EQ(endScreen.Count("Hide"), 1);
  EXPECT_EQ(friends.calls, std::vector<std::string>{"Hide"});
  EXPECT_EQ(leaderboard.calls, std::vector<std::string>{"Hide"});
  EXPECT_EQ(openTables.Count("Hide"), 1);
}

TEST_F(UIManagerTest, StoreOpensOnlyOnceThePurchaseSystemIsReady) {
  SignIn(1000, 3);
  Recorder<UpdateUserModel> update;
  // This request comes before the purchase system reports ready and is dropped. It also asks for
  // no player update, as the count of 1 after the second request shows.
  EventBus::Instance().Post(OpenBuyChipsScreen());
  EXPECT_FALSE(store->activeSelf());
  EventBus::Instance().Post(InAppInitializedEvent());
  EXPECT_TRUE(removeAd->activeSelf());
  EventBus::Instance().Post(OpenBuyChipsScreen());
  EXPECT_TRUE(store->activeSelf());
  EXPECT_EQ(update.count, 1);
  ui->HideStoreArea();
  EXPECT_FALSE(store->activeSelf());
  EXPECT_TRUE(menu->activeSelf());

  // Changing the record alone is not enough; the button follows when UpdateUserModel is posted.
  UserModelManager::SetRemoveAd(true);
  EventBus::Instance().Post(UpdateUserModel());
  EXPECT_FALSE(removeAd->activeSelf());
}

TEST_F(UIManagerTest, SpecialOfferWaitsForThePurchaseSystemAndMarksTheStoreDuringACampaign) {
  purchases.initialized = false;
  UserModelManager::SetCampaign(true);
  Recorder<SpecialOfferEvent> offers;
  // The offer cannot be made yet, so it is remembered as waiting; the initialization event then
  // sends it and clears the mark.
  ui->SendSpecialOffer();
  EXPECT_EQ(offers.count, 0);
  EXPECT_TRUE(ui->IsWaitingSpecialOffer());

  purchases.initialized = true;
  EventBus::Instance().Post(InAppInitializedEvent());
  ASSERT_EQ(offers.count, 1);
  EXPECT_EQ(offers.last->SpecialOfferPriceList().size(), 1u);
  EXPECT_FALSE(ui->IsWaitingSpecialOffer());
  EXPECT_TRUE(badge->activeSelf());
  // The icon pulses: it is about 5 percent larger after 0.35 seconds and back at normal size after
  // 0.7. The tolerance allows for where the frame steps fall.
  MainLoop::Instance().RunFor(0.35);
  EXPECT_NEAR(storeIcon->transform().localScale().x, 1.05f, 0.01f);
  MainLoop::Instance().RunFor(0.35);
  EXPECT_NEAR(storeIcon->transform().localScale().x, 1.0f, 0.01f);
}

TEST_F(UIManagerTest, MatchFoundHidesTheLobbyAndAnOwnTableWaitsOnTheTable) {
  // The cover and the open tables are shown first, so the checks prove that the event hides them
  // and do not just find them hidden.
  loading->Show("YÜKLENİYOR");
  ui->ShowTableSelect();
  // The true in third place marks the player's own table, which is what brings up the waiting
  // view.
  EventBus::Instance().Post(MatchFoundEvent("m-7", false, true, false));
  EXPECT_FALSE(loading->IsShown());
  EXPECT_EQ(PlayerPrefs::GetString("match_id"), "m-7");
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_FALSE(openTables.active);
  EXPECT_TRUE(game->activeSelf());
  EXPECT_TRUE(waiting->activeSelf());
}

// The player's own table that nobody joined ends in one of two ways: "İPTAL" cancels it, or the
// server ends it (opcode 4 after "ÇIK") before it ever started. Either way the player is back
// where the table was opened (the open tables or the menu), with no end screen, no loading cover
// and no saved match.
TEST_F(UIManagerTest, OwnTableThatNeverStartedLeadsBackWhereItWasOpened) {
  struct Case {
    bool fromTables, cancelled;
  };
  SignIn(5000, 0);
  // All four combinations of origin and ending run on the same manager, so each pass also starts
  // from whatever the one before left behind.
  for (const Case& c : std::vector<Case>{{false, true}, {true, true}, {false, false}, {true, false}}) {
    SCOPED_TRACE(std::string(c.fromTables ? "open tables, " : "menu, ") + (c.cancelled ? "cancelled" : "left"));
    network.calls.clear();
    endScreen.calls.clear();
    // Sets the origin afresh in both branches; without the hide, a pass from the menu would
    // inherit the open tables of the pass before.
    if (c.fromTables) ui->ShowTableSelect();
    else ui->HideTableSelect();
    EventBus::Instance().Post(MatchFoundEvent("m-9", false, true, false));
    ASSERT_TRUE(waiting->activeSelf());
    if (c.cancelled) {
      ui->CancelWaitingTable();
    } else {
      loading->Show("YÜKLENİYOR");
      // An empty winner would be a draw in a match that had started. Here no match start was
      // posted, so it must close the table without a result.
      EventBus::Instance().Post(EndGameEvent("", UserModelManager::UserId()));
    }
    // One second is well past the half-second wait, so an end screen that came late would be
    // caught too.
    MainLoop::Instance().RunFor(1);
    EXPECT_EQ(network.calls, c.cancelled ? std::vector<std::string>{"CancelWaitingTable"} : std::vector<std::string>{});
    EXPECT_FALSE(game->activeSelf());
    EXPECT_FALSE(waiting->activeSelf());
    EXPECT_FALSE(endScreen.shown);
    for (const auto& call : endScreen.calls) EXPECT_EQ(call, "Hide") << "no result is played";
    EXPECT_EQ(menu->activeSelf(), !c.fromTables);
    EXPECT_EQ(openTables.active, c.fromTables);
    EXPECT_FALSE(loading->IsShown());
    EXPECT_FALSE(PlayerPrefs::HasKey("match_id"));
  }
}

// A match that did start still ends on the end screen.
TEST_F(UIManagerTest, OwnTableThatStartedEndsOnTheEndScreen) {
  SignIn(5000, 0);
  // The same own table as in the test above; the match start posted next is what makes its end
  // count as a real result.
  EventBus::Instance().Post(MatchFoundEvent("m-9", false, true, false));
  CreateGame();
  EndMatch("u42");
  EXPECT_TRUE(endScreen.shown);
  EXPECT_FALSE(game->activeSelf());
  EXPECT_FALSE(menu->activeSelf());
}

TEST_F(UIManagerTest, MatchStartStopsTheMusicAndShowsTheRoomsTable) {
  Rooms(100);
  // The room is chosen before the match starts, and the background is picked from it: index 0
  // shows the first of the three.
  TableManager::SetCurrentRoom(0);
  Recorder<Events::PlayMainMusicEvent> music;
  EventBus::Instance().Post(StartMatchEvent());
  ASSERT_EQ(music.count, 1);
  EXPECT_TRUE(music.last->IsStop());
  EXPECT_TRUE(game->activeSelf());
  EXPECT_FALSE(menu->activeSelf());
  EXPECT_TRUE(backgrounds[0]->activeSelf());
  EXPECT_FALSE(backgrounds[1]->activeSelf());
  EXPECT_TRUE(ui->IsActiveGameArea());

  // A login starts the music again after the match start stopped it; the count of 2 shows that
  // each event sent exactly one request.
  EventBus::Instance().Post(LoginResponse());
  EXPECT_EQ(music.count, 2);
  EXPECT_FALSE(music.last->IsStop());
}

TEST_F(UIManagerTest, PlayersOnlineAndChipChangesAreShown) {
  SignIn(1000, 3);
  EventBus::Instance().Post(UpdateCCUCountEvent(42));
  EXPECT_EQ(ui->ccuCount->text, "Oyuncu Sayısı : 42");
  // Three billion is above 2147483647, the largest 32-bit signed value, so the chips must stay 64
  // bits wide all the way from the message to the record.
  EventBus::Instance().Post(UserModelChangedEvent(nlohmann::json{{"chip", 3000000000LL}, {"total", 4}}));
  EXPECT_EQ(UserModelManager::Chips(), 3000000000LL);
}

TEST_F(UIManagerTest, LoadingEventShowsTheCaptionAndHidesWhateverTextItCarries) {
  EventBus::Instance().Post(LoadingEvent(true, "Rakip Bekleniyor"));
  EXPECT_TRUE(loading->IsShown());
  EXPECT_EQ(loading->text->text, "Rakip Bekleniyor");
  // Hiding must not depend on the caption: this text differs from the one shown, and the cover
  // still has to go.
  EventBus::Instance().Post(LoadingEvent(false, "başka bir yazı"));
  EXPECT_FALSE(loading->IsShown());
}
