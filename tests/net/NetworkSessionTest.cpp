/*
 * Follows a connection through its whole life against the scripted server: authentication, login
 * data, heartbeat, loss, reconnect and quitting, and then the remote settings fetched with the
 * "rc" call. Tests prepare the server's answers first, start the manager, and let virtual time
 * pass so that timers and queued socket events take effect. Losses are read from DisconnectEvent,
 * where IsShow() true asks for the lost-connection popup and false takes it away. Many tests check
 * that a loss is reported exactly once, since each report means a popup for the player. The remote
 * settings tests run tables of cases against one manager by changing the answer on its live socket
 * and asking again.
 */
#include "core/events/DisconnectEvent.h"
#include "core/events/ForceUpdateEvent.h"
#include "core/events/LoadingEvent.h"
#include "core/events/LoginResponse.h"
#include "core/events/ServerInfoEvent.h"
#include "core/events/UnderConstructionEvent.h"
#include "core/events/UpdateCCUCountEvent.h"
#include "core/events/UpdateFriendStatus.h"
#include "core/events/UpdateUserModel.h"
#include "net/NetworkManagerFixture.h"

namespace nmtest {
namespace {

using NetworkSession = NetworkManagerFixture;

// Flattens the events to their show flags, so a whole history can be compared: {true, false, true}
// means lost, hidden by a reconnect, lost again.
std::vector<bool> Shows(const Recorder<DisconnectEvent>& r) {
  std::vector<bool> shows;
  for (const auto& e : r.events) shows.push_back(e.IsShow());
  return shows;
}

TEST_F(NetworkSession, LoginFillsRecordAndCatalogueAndNeverLogsTheToken) {
  // Both recorders must exist before StartManager, because the login already completes inside it.
  Recorder<LoginResponse> logins;
  Recorder<UpdateUserModel> updates;
  StartManager();

  EXPECT_EQ(client->AuthCount(), 1);
  EXPECT_EQ(client->LastAuthId(), "device-0123456789");
  EXPECT_TRUE(client->LastAuthCreate());
  EXPECT_EQ(client->LastAuthUsername(), "");
  EXPECT_FALSE(Socket().AppearOnline());
  EXPECT_EQ(Socket().ConnectTimeoutSeconds(), 30);
  EXPECT_TRUE(nm->IsConnected());

  // Payloads are optional, hence the dereference below; the size assertion comes first so that
  // index 0 exists.
  auto payloads = Socket().SentRpcPayloads("get_login_data");
  ASSERT_EQ(payloads.size(), 1u);
  EXPECT_EQ(nlohmann::json::parse(*payloads[0]), (nlohmann::json{{"vers", 124}, {"platform", 1}}));
  EXPECT_EQ(logins.count(), 1u);
  EXPECT_GE(updates.count(), 1u);
  EXPECT_EQ(UserModelManager::UserId(), "u1");
  EXPECT_EQ(UserModelManager::Chips(), 5000);
  ASSERT_EQ(TableManager::Tables().size(), 3u);
  // The catalogue entry "Usta-1000-5000" is split at the dashes, and its first part becomes the
  // name.
  EXPECT_EQ(TableManager::Tables()[1].TableName(), "Usta");
  EXPECT_EQ(UserModelManager::GetPlayerStatus(), PlayerStatus::Online);
  EXPECT_EQ(Socket().SentRpcPayloads("join").size(), 1u);
  EXPECT_EQ(Socket().SentRpcPayloads("register_push").size(), 1u);
  // The token does reach the cloud storage, so the log search at the end checks for a value that
  // really was in use.
  EXPECT_EQ(cloud->authToken, kToken);

  EXPECT_TRUE(Logged("Connected : u1"));
  EXPECT_TRUE(Logged("User Data: "));
  // Searches the whole log text and not single lines, so the token may not appear within any other
  // message either.
  EXPECT_EQ(LogText().find(kToken), std::string::npos);
}

TEST_F(NetworkSession, ConnectWhileConnectedOnlyHidesTheLoadingOverlay) {
  StartManager();
  Recorder<LoadingEvent> loading;
  Recorder<DisconnectEvent> disconnects;
  nm->Connect();
  Run(0.1);
  // The overlay goes up and comes down again within the one call, while the existing socket stays
  // as it was.
  ASSERT_EQ(loading.count(), 2u);
  EXPECT_TRUE(loading.events[0].IsActive());
  EXPECT_FALSE(loading.events[1].IsActive());
  EXPECT_EQ(Shows(disconnects), std::vector<bool>{false});
  EXPECT_EQ(client->Sockets().size(), 1u);
  EXPECT_EQ(Socket().CloseCount(), 0);
}

TEST_F(NetworkSession, ConnectWhileConnectingClosesTheSocketAndReportsALoss) {
  // Hang leaves the connect attempt unanswered, which holds the manager in its connecting state
  // for the second Connect.
  Server().SetConnectMode(ScriptedSocket::ConnectMode::Hang);
  StartManager();
  ASSERT_TRUE(nm->IsConnecting());
  Recorder<DisconnectEvent> disconnects;
  nm->Connect();
  Run(0.1);
  EXPECT_EQ(Socket().CloseCount(), 1);
  EXPECT_FALSE(nm->GameSocket());
  ASSERT_FALSE(disconnects.events.empty());
  // The first event only hides an earlier popup as the new attempt begins; the loss itself is the
  // last one.
  EXPECT_FALSE(disconnects.events.front().IsShow());
  EXPECT_TRUE(disconnects.last().IsShow());
}

TEST_F(NetworkSession, WatchdogClosesAConnectThatTakesMoreThanTenSeconds) {
  Server().SetConnectMode(ScriptedSocket::ConnectMode::Hang);
  StartManager();
  Recorder<DisconnectEvent> disconnects;
  // StartManager has already used 0.1 seconds, so this brings the attempt to 9.6, just under the
  // limit of ten. The next second takes it to 10.6.
  Run(9.5);
  EXPECT_EQ(Socket().CloseCount(), 0);
  EXPECT_TRUE(disconnects.events.empty());
  Run(1.0);
  EXPECT_EQ(Socket().CloseCount(), 1);
  ASSERT_FALSE(disconnects.events.empty());
  EXPECT_TRUE(disconnects.last().IsShow());
}

TEST_F(NetworkSession, ReconnectReusesTheSessionWhileItHasNotExpired) {
  StartManager();
  Recorder<DisconnectEvent> disconnects;
  Socket().ServerClose();
  // A close by the server is reported from the loop, so nothing may reach the bus before Run.
  EXPECT_TRUE(disconnects.events.empty()) << "the closed event waits for the main loop";
  Run(0.1);
  EXPECT_EQ(Shows(disconnects), std::vector<bool>{true});
  EXPECT_EQ(UserModelManager::GetPlayerStatus(), PlayerStatus::Offline);
  EXPECT_TRUE(Logged("Disconnect : u1"));

  nm->Reconnect();
  Run(0.1);
  // Still one authentication although a second socket was made: the unexpired session is used
  // again, and the login data is fetched anew over the new socket.
  EXPECT_EQ(client->AuthCount(), 1);
  EXPECT_EQ(client->Sockets().size(), 2u);
  EXPECT_TRUE(nm->IsConnected());
  EXPECT_EQ(Socket().SentRpcPayloads("get_login_data").size(), 1u);
}

TEST_F(NetworkSession, ReconnectAuthenticatesAgainOnceTheSessionExpired) {
  // The expiry is second 2 of Unix time. The first connection still succeeds, because a session
  // just received is used as it is; the expiry matters on the reconnect, where it raises the
  // authentication count to 2.
  client->SetAuthResult(Session(kToken, "u1", "Ali", false, 1, 2));  // expired in 1970
  StartManager();
  EXPECT_TRUE(nm->IsConnected());
  Socket().ServerClose();
  Run(0.1);
  nm->Reconnect();
  Run(0.1);
  EXPECT_EQ(client->AuthCount(), 2);
  EXPECT_TRUE(nm->IsConnected());
}

TEST_F(NetworkSession, ThreeUnansweredCountsCloseAtTheNextTick) {
  // Requests are sent but stay without an answer, which imitates a server that has gone silent
  // while the socket is open.
  Server().HoldRpc("ccu");
  StartManager();  // the first count goes out on connection
  Recorder<DisconnectEvent> disconnects;
  // The counter holds the requests sent since the last answer: 1 on connection, then 2 and 3 after
  // two ticks. The tick that finds it at 3 closes the socket and sends no fourth request.
  EXPECT_EQ(nm->CcuRequest(), 1);
  Run(10);
  Run(10);
  EXPECT_EQ(nm->CcuRequest(), 3);
  EXPECT_EQ(Socket().CloseCount(), 0);
  Run(10);
  EXPECT_EQ(Socket().CloseCount(), 1);
  EXPECT_EQ(nm->CcuRequest(), 0);
  // One loss, one report: the closed event tells it and the end of the close adds nothing, so a
  // player who taps the popup at once sees no second one (nor a table emptied after rejoining).
  EXPECT_EQ(Shows(disconnects), (std::vector<bool>{true}));

  // Connected again, the next silence is reported again, once.
  nm->Reconnect();
  Run(0.1);
  ASSERT_TRUE(nm->IsConnected());
  // The new socket starts counting from its own first request, so its third tick closes it; the
  // extra beat leaves room for a wrong second report to show up.
  for (int beat = 0; beat < 4; ++beat) Run(10);
  // Socket() now means the second socket, so the count is 1 and not 2.
  EXPECT_EQ(Socket().CloseCount(), 1) << "the new socket is closed by its own silence";
  // The recorder has lived through the whole test: first loss, popup hidden by Reconnect, second
  // loss.
  EXPECT_EQ(Shows(disconnects), (std::vector<bool>{true, false, true}));
}

TEST_F(NetworkSession, AnyCountAnswerResetsTheHeartbeat) {
  Recorder<UpdateCCUCountEvent> counts;
  Server().HoldRpc("ccu");
  StartManager();
  Run(10);
  EXPECT_EQ(nm->CcuRequest(), 2);
  Socket().ReleaseHeldRpc("ccu", R"({"ccu": 7})");
  Run(0.1);
  // The counter drops from 2 straight to 0 and not just by one, so earlier unanswered requests no
  // longer count against the connection.
  EXPECT_EQ(nm->CcuRequest(), 0);
  ASSERT_FALSE(counts.events.empty());
  EXPECT_EQ(counts.last().CcuCount(), 7);
  // Ten more intervals, far beyond the three that would close a silent socket.
  Run(100);
  EXPECT_EQ(Socket().CloseCount(), 0);
  EXPECT_TRUE(nm->IsConnected());
}

TEST_F(NetworkSession, ClosedEventDuringASocialReconnectConnectsAgainWithoutALoss) {
  StartManager();
  Recorder<DisconnectEvent> disconnects;
  // Marks the coming close as expected, so the manager connects again by itself and asks for no
  // popup.
  nm->SetReconnectForFacebook(true);
  Socket().ServerClose();
  Run(0.1);
  EXPECT_EQ(client->Sockets().size(), 2u);
  EXPECT_TRUE(nm->IsConnected());
  for (const auto& e : disconnects.events) EXPECT_FALSE(e.IsShow());
  // The flag is spent: the next loss is reported.
  Socket().ServerClose();
  Run(0.1);
  EXPECT_TRUE(disconnects.last().IsShow());
}

TEST_F(NetworkSession, FailedAuthenticationReportsALossAndTurnsTheCrashLogOn) {
  client->SetAuthResult(Error{"server key refused", 401});
  // Made before the start, because the failure already happens during the first frames.
  Recorder<DisconnectEvent> disconnects;
  Recorder<LoadingEvent> loading;
  StartManager();
  EXPECT_TRUE(Logged("AuthenticateDeviceAsync error : Cause : server key refused"));
  // A refused login switches log writing on.
  EXPECT_TRUE(UserModelManager::IsCanWriteLog());
  // Authentication comes before the socket, so its failure leaves none behind.
  EXPECT_TRUE(client->Sockets().empty());
  EXPECT_TRUE(disconnects.last().IsShow());
  EXPECT_FALSE(loading.last().IsActive());
}

// A player who taps the lost-connection popup's button the moment it shows, against a server
// that never lets the client in: every try reports the loss once, and the tries keep a steady
// pace on the game clock instead of following the taps.
TEST_F(NetworkSession, ANeverSucceedingConnectionIsRetriedAtASteadyPaceWithOneLossPerTry) {
  struct Case {
    const char* name;
    bool refuseAuthentication;  // else the socket's connect fails
  };
  for (const Case& c : {Case{"authentication refused", true}, Case{"connect refused", false}}) {
    SCOPED_TRACE(c.name);
    // gtest has already run SetUp for the test body, so each case closes that environment and
    // opens a new one. The last SetUp is matched by gtest's own TearDown.
    TearDown();
    SetUp();
    if (c.refuseAuthentication) client->SetAuthResult(Error{"connection refused", 0});
    else Server().SetConnectMode(ScriptedSocket::ConnectMode::Fail);
    Recorder<DisconnectEvent> disconnects;
    StartManager();
    // A try shows up in a different place in each case: as an authentication when that is refused,
    // otherwise as a newly made socket.
    auto tries = [&] { return c.refuseAuthentication ? client->AuthCount() : static_cast<int>(client->Sockets().size()); };
    // Events that merely hide the popup are left out, so this counts popups.
    auto losses = [&] {
      int n = 0;
      for (const auto& e : disconnects.events) n += e.IsShow() ? 1 : 0;
      return n;
    };
    int tapped = 0;
    constexpr double kSeconds = 30;
    for (double t = 0; t < kSeconds; t += 0.05) {
      // Reacts once to each new loss, like a player tapping at once. The tapped count remembers
      // the losses already answered, so a single popup does not cause repeated taps.
      if (losses() > tapped) {
        tapped = losses();
        nm->Reconnect();
      }
      Run(0.05);
    }
    // Derived from the manager's own spacing, so the test follows when that constant changes. One
    // try more or less is allowed, for the first one at the start and one falling near the end of
    // the period.
    const int expectedTries = static_cast<int>(kSeconds / NetworkManager::kRetrySpacingSeconds);
    EXPECT_GE(tries(), expectedTries - 1);
    EXPECT_LE(tries(), expectedTries + 1);
    // More losses than tries would mean stacked popups; fewer would leave the player without a
    // button to go on.
    EXPECT_EQ(losses(), tries()) << "one loss (one popup) per try";
  }
}

TEST_F(NetworkSession, SocketThatCannotBeMadeIsReported) {
  // Here the client hands out no socket at all, unlike a connect that fails on an existing one.
  client->FailNewSocket(Error{"no route", 0});
  Recorder<DisconnectEvent> disconnects;
  StartManager();
  EXPECT_TRUE(Logged("Socket creation failed. Cause : no route"));
  EXPECT_TRUE(disconnects.last().IsShow());
}

TEST_F(NetworkSession, ForcedUpdateBuildsNoRecord) {
  // The chips are sent along on purpose: with "is_force" set, they must not lead to a user record
  // either.
  AnswerLogin({{"user_data", {{"is_force", true}, {"chip", 10}}}});
  Recorder<ForceUpdateEvent> force;
  Recorder<LoginResponse> logins;
  StartManager();
  EXPECT_EQ(force.count(), 1u);
  EXPECT_EQ(logins.count(), 0u);
  EXPECT_EQ(UserModelManager::GetUserModel(), nullptr);
}

TEST_F(NetworkSession, UnreadableLoginDataIsDroppedAndTheSocketStaysUp) {
  // Replaces the fixture's default answer before the socket is made.
  Server().AnswerRpc("get_login_data", "{not json");
  Recorder<LoginResponse> logins;
  StartManager();
  EXPECT_EQ(logins.count(), 0u);
  // Bad login data costs the record but not the connection.
  EXPECT_TRUE(nm->IsConnected());
  EXPECT_TRUE(Logged("Unreadable user data dropped."));
}

TEST_F(NetworkSession, PresenceIsPublishedEveryTenSeconds) {
  StartManager();
  // The connection itself may already have published a status, so the test counts from there.
  size_t first = Socket().SentBodies("status_update").size();
  Run(10);
  auto updates = Socket().SentBodies("status_update");
  ASSERT_EQ(updates.size(), first + 1);
  // The status is JSON within a string, and both of its values are strings as well; "5000" is the
  // chip amount from the login answer.
  EXPECT_EQ(nlohmann::json::parse(updates.back().value("status", "")),
            (nlohmann::json{{"status", "1"}, {"chip", "5000"}}));
}

TEST_F(NetworkSession, FriendsPresenceReachesTheBusOnTheMainLoop) {
  StartManager();
  Recorder<UpdateFriendStatus> friends;
  Socket().PushStatusPresence(
      {{{"f1", "s1", "Ayşe", R"({"status": "2", "chip": "750"})"}, {"f2", "s2", "Veli", "not json"}}, {}});
  EXPECT_EQ(friends.count(), 0u);
  Run(0.1);
  ASSERT_EQ(friends.count(), 1u);
  EXPECT_EQ(friends.last().Uid(), "f1");
  // The status travels as a number in text form; "2" is read as InGame, and the player's own
  // Online status is published as "1".
  EXPECT_EQ(friends.last().State(), PlayerStatus::InGame);
  EXPECT_EQ(friends.last().Chip(), "750");
}

TEST_F(NetworkSession, SocketErrorIsOnlyLogged) {
  StartManager();
  Socket().PushError(Error{"bad frame", 3});
  Run(0.1);
  EXPECT_TRUE(Logged("ReceivedError from socket : bad frame"));
  EXPECT_TRUE(nm->IsConnected());
}

TEST_F(NetworkSession, QuitAbandonsTheSearchGoesOfflineAndCloses) {
  Server().AnswerRpc("findcommon", "m-1");
  Server().Answer("match_join", {{"match_id", "m-1"}, {"presences", nlohmann::json::array()}});
  StartManager();
  // The match is found and joined but no start message follows, so the search is still on when the
  // application quits.
  nm->FindMatch(1, 51);
  Run(0.1);
  ASSERT_TRUE(nm->IsMatchmaking());
  // Made just before quitting, so that only events from the shutdown are counted.
  Recorder<DisconnectEvent> disconnects;
  nm->OnApplicationQuit();
  Run(0.1);
  // Leaving tells the match so with opcode 5, and this has to go out before the socket closes.
  EXPECT_EQ(SentMatchStates(5), (std::vector<nlohmann::json>{{{"quit", true}}}));
  EXPECT_EQ(UserModelManager::GetPlayerStatus(), PlayerStatus::Offline);
  EXPECT_EQ(Socket().CloseCount(), 1);
  // The socket closing on the way out is no lost connection: no popup in the last frames.
  EXPECT_EQ(disconnects.count(), 0u) << "a lost-connection popup asked for while quitting";
}

TEST_F(NetworkSession, InterruptedPurchaseIsReportedOnceAtTheNextLogin) {
  // Stands for a purchase cut short in an earlier run: the marker is stored under a key that
  // contains the user id and holds the amount.
  PlayerPrefs::SetString(NetworkManager::PurchaseMarkerKey("u1"), "25000");
  Recorder<ServerInfoEvent> infos;
  StartManager();
  const std::string text =
      "Satın alma esnasında hata oluştu. Şu anda işlemi inceliyoruz. Size gerekli dönüşü yapacağız.";
  ASSERT_EQ(infos.count(), 1u);
  EXPECT_EQ(infos.last().Info(), text);
  EXPECT_TRUE(Logged("Buy receipt : 25000"));
  // Removing the marker is what makes the report a one-time matter; the second login below finds
  // nothing to report.
  EXPECT_FALSE(PlayerPrefs::HasKey("iau1"));
  ASSERT_EQ(cloud->names.size(), 1u);
  // rfind with position 0 tests only whether the name starts with this text, so the rest of the
  // name is left open.
  EXPECT_EQ(cloud->names[0].rfind("fail/logu1---", 0), 0u) << cloud->names[0];

  Socket().ServerClose();
  Run(0.1);
  nm->Reconnect();
  Run(0.1);
  EXPECT_EQ(infos.count(), 1u);
}

// --- remote settings --------------------------------------------------------------------------

TEST_F(NetworkSession, RemoteSettingsAreAppliedWithTheirDefaults) {
  // The settings arrive as an array holding one object. "ad_prize" and "can_write_log" are left
  // out so that their defaults show.
  Server().AnswerRpc("rc", R"([{"whatDrd124": true, "star": true, "table_mult": 5, "ad_limit": 4,
      "rewarded": true, "ad_request": true, "offer": true, "offerTime": "1700000000", "last_chance": true,
      "lost_ratio": 0.5, "ad_ratio": 0.25, "isViewerOpen": true}])");
  StartManager();
  EXPECT_TRUE(UserModelManager::IsWhat());
  EXPECT_TRUE(UserModelManager::CanShowFiveStar());
  EXPECT_EQ(TableManager::Mult(), 5);
  EXPECT_EQ(ads.adCountLimit, 4);
  EXPECT_EQ(ads.replaceVideo, true);
  EXPECT_EQ(ads.showAdInfo, true);
  EXPECT_EQ(ads.adPrize, 100) << "absent ad_prize";
  EXPECT_EQ(firstRun.specialOffer, true);
  EXPECT_TRUE(UserModelManager::IsCampaignOpen());
  ASSERT_EQ(campaign.offerTimes.size(), 1u);
  EXPECT_EQ(campaign.offerTimes[0], "1700000000");
  EXPECT_FLOAT_EQ(UserModelManager::LostRatio(), 0.5f);
  EXPECT_EQ(dailyBonus.ratio, 0.25f);
  EXPECT_TRUE(UserModelManager::IsCanWriteLog()) << "absent can_write_log";
  EXPECT_TRUE(UserModelManager::IsViewerOpen());
  // The daily bonus was taken at login ("daily_bonus" 0), so the sequence starts.
  EXPECT_EQ(firstRun.calls, (std::vector<std::string>{"ShowTosPp", "StartSequence", "SetNotFresh"}));
}

TEST_F(NetworkSession, RemoteSettingsOfferTimeNullSkipsAndAbsentPassesNoText) {
  // Null and absent mean different things for "offerTime": null leaves the campaign untouched,
  // while an absent key passes on an empty optional, as the second half shows.
  Server().AnswerRpc("rc", R"([{"offerTime": null, "can_write_log": false, "ad_prize": 250}])");
  StartManager();
  EXPECT_TRUE(campaign.offerTimes.empty());
  EXPECT_FALSE(UserModelManager::IsCanWriteLog());
  EXPECT_EQ(ads.adPrize, 250);
  EXPECT_EQ(TableManager::Mult(), 20) << "absent table_mult keeps the factor";

  // The manager is running by now, so the answer is changed on the live socket; Server() scripts
  // only sockets made later.
  Socket().AnswerRpc("rc", "[{}]");
  nm->PrepareRemoteConfigValues();
  Run(0.1);
  ASSERT_EQ(campaign.offerTimes.size(), 1u);
  EXPECT_FALSE(campaign.offerTimes[0]);
}

TEST_F(NetworkSession, AppOpenSwitchFollowsTheFirstRunRule) {
  struct Case {
    bool fresh;
    bool storedShowAd;
    const char* settings;
    bool expectStored;
    bool expectOpenAd;
  };
  // On a first run the switch stores the mark but shows nothing yet. Later runs show the ad if the
  // mark is stored, or if "showAdEveryone" is set, which itself stores no mark. The last row has
  // neither and stays off.
  const Case cases[] = {
      {true, false, R"([{"showAdOpen": true}])", true, false},
      {false, true, R"([{"showAdOpen": true}])", true, true},
      {false, false, R"([{"showAdOpen": true, "showAdEveryone": true}])", false, true},
      {false, false, R"([{"showAdOpen": true}])", false, false},
  };
  for (const Case& c : cases) {
    // Both traces of the previous case are wiped, since all cases share one process and one
    // preference file.
    UserModelManager::SetCanShowOpenAd(false);
    PlayerPrefs::DeleteKey("show_ad");
    if (c.storedShowAd) PlayerPrefs::SetString("show_ad", "show_ad");
    firstRun.fresh = c.fresh;
    // The first case gets its settings through the login; later ones ask the running manager
    // again, which avoids a second manager.
    if (!nm) {
      Server().AnswerRpc("rc", c.settings);
      StartManager();
    } else {
      Socket().AnswerRpc("rc", c.settings);
      nm->PrepareRemoteConfigValues();
      Run(0.1);
    }
    EXPECT_EQ(PlayerPrefs::HasKey("show_ad"), c.expectStored) << c.settings << " fresh " << c.fresh;
    EXPECT_EQ(UserModelManager::CanShowOpenAd(), c.expectOpenAd) << c.settings << " fresh " << c.fresh;
  }
}

TEST_F(NetworkSession, NoticesFollowTheSavedMatchAndFirstRunRules) {
  struct Case {
    bool savedMatch;
    bool fresh;
    const char* settings;
    std::vector<std::string> infos;
    bool construction;
  };
  // "info" wins over "info110" when both are sent. A saved match or a first run keeps the notice
  // back, and a construction text replaces it.
  const Case cases[] = {
      {false, false, R"([{"info": "A", "info110": "B"}])", {"A"}, false},
      {false, false, R"([{"info110": "B"}])", {"B"}, false},
      {true, false, R"([{"info": "A", "info110": "B"}])", {}, false},
      {false, true, R"([{"info": "A"}])", {}, false},
      {false, false, R"([{"construction": "Bakımdayız", "info": "A"}])", {}, true},
  };
  // Starts with the default empty settings, so no notice from the table is shown before the first
  // case.
  StartManager();
  for (const Case& c : cases) {
    // New recorders for each case, so the counts do not add up across the table.
    Recorder<ServerInfoEvent> infos;
    Recorder<UnderConstructionEvent> construction;
    if (c.savedMatch) PlayerPrefs::SetString("match_id", "m-9");
    else PlayerPrefs::DeleteKey("match_id");
    firstRun.fresh = c.fresh;
    Socket().AnswerRpc("rc", c.settings);
    nm->PrepareRemoteConfigValues();
    Run(0.1);
    std::vector<std::string> shown;
    for (const auto& e : infos.events) shown.push_back(e.Info());
    EXPECT_EQ(shown, c.infos) << c.settings;
    EXPECT_EQ(construction.count(), c.construction ? 1u : 0u) << c.settings;
    if (c.construction) {
      EXPECT_EQ(construction.last().Info(), "Bakımdayız");
    }
  }
}

TEST_F(NetworkSession, UnreadableRemoteSettingsChangeNothing) {
  // An object in place of the array, an empty array, an element that is no object, text that is no
  // JSON, and good settings outside an array.
  for (const char* answer : {"{}", "[]", "[1]", "nope", R"({"star": true})"}) {
    // Clears the user state in each round, so a flag set by one answer cannot hide behind the
    // next.
    UserModelManager::Reset();
    if (!nm) {
      Server().AnswerRpc("rc", answer);
      StartManager();
    } else {
      Socket().AnswerRpc("rc", answer);
      nm->PrepareRemoteConfigValues();
      Run(0.1);
    }
    EXPECT_FALSE(UserModelManager::CanShowFiveStar()) << answer;
    // The fake is not reset between rounds, so this covers all answers so far. Even the default
    // prize of 100 must not be passed on when the settings cannot be read.
    EXPECT_FALSE(ads.adPrize) << answer;
  }
  EXPECT_TRUE(nm->IsConnected());
}

}  // namespace
}  // namespace nmtest
