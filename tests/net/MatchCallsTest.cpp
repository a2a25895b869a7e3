/*
 * Checks the ways into and out of a match: search, own table, open table, friend game, bot route,
 * resumption, leaving and cancelling. The fixture scripts default answers before the manager
 * starts; a test replaces the ones it needs, makes the call, lets Run pass time and compares
 * requests, events and stored state. The state that ties the calls together is the "match_id"
 * preference: while it is set, the entries tested for it resume that match instead of starting a
 * new one. Tests that make several calls in a row therefore clear it in between wherever a fresh
 * entry is wanted.
 */
#include <functional>

#include "core/events/InsufficientChipEvent.h"
#include "core/events/LoadingEvent.h"
#include "core/events/MatchFoundEvent.h"
#include "core/events/MatchmakingFailedEvent.h"
#include "core/events/PlayWithFriendEvent.h"
#include "core/events/StartAlreadyEvent.h"
#include "core/events/StartMatchEvent.h"
#include "core/events/StartMatchmakingEvent.h"
#include "core/events/WaitingForDuello.h"
#include "core/events/YouAreTooGoodPopupEvent.h"
#include "net/NetworkManagerFixture.h"

namespace nmtest {
namespace {

// Builds the answer to a join. The presences list holds the others at the table, and the player's
// own entry sits apart in "self". Without an opponent the list is empty, which stands for a table
// where nobody else is seated.
nlohmann::json JoinAnswer(const std::string& matchId, bool withOpponent = true) {
  nlohmann::json presences = nlohmann::json::array();
  if (withOpponent) presences.push_back({{"user_id", "u2"}, {"session_id", "s2"}, {"username", "Veli"}});
  return {{"match_id", matchId}, {"presences", presences}, {"self", {{"user_id", "u1"}, {"session_id", "s1"}}}};
}

class MatchCalls : public NetworkManagerFixture {
 protected:
  // These defaults go in before any test starts the manager, so a test can still replace one ahead
  // of the login. The join answer names "m-1" whichever match is asked for, unless it is replaced.
  void SetUp() override {
    NetworkManagerFixture::SetUp();
    Server().AnswerRpc("findcommon", "m-1");
    Server().AnswerRpc("create_match", "m-2");
    Server().AnswerRpc("playWithFriend", "f-1");
    Server().AnswerRpc("playWithFriendCommon", "d-1");
    Server().Answer("match_join", JoinAnswer("m-1"));
  }
  void StartWithChips(std::int64_t chips) {
    AnswerLogin(LoginData(chips));
    StartManager();
  }
  // Needs at least one join to have been sent, since back() on an empty list is undefined.
  nlohmann::json LastJoin() { return Socket().SentBodies("match_join").back(); }
  // An empty result means that the operation had not finished after 0.1 seconds. It equals neither
  // true nor false, so a call that hangs fails either expectation.
  std::optional<bool> PlayWithFriend(int roomId, bool isCreator, bool isDuello, const std::string& matchId) {
    auto result = nm->PlayMatchWithFriend(roomId, "u2", isCreator, isDuello, "u2", matchId);
    Run(0.1);
    if (!result.IsDone()) return std::nullopt;
    return result.Get().value();
  }
};

TEST_F(MatchCalls, SearchJoinsTheAnsweredMatchWithTheRoomInItsMetadata) {
  StartWithChips(5000);
  Recorder<StartMatchmakingEvent> searching;
  Recorder<MatchFoundEvent> found;
  nm->FindMatch(1, 21);
  Run(0.1);
  ASSERT_EQ(searching.count(), 1u);
  EXPECT_EQ(searching.last().TableId(), 1);
  // The request carries room and point as strings, whereas the open-table list sends its room id
  // as a number.
  EXPECT_EQ(nlohmann::json::parse(*Socket().SentRpcPayloads("findcommon").at(0)),
            (nlohmann::json{{"id", "1"}, {"point", "21"}}));
  EXPECT_EQ(LastJoin()["match_id"], "m-1");
  // The bet of 1000 is the stake of room 1, which the call was not given; it is derived from the
  // room.
  EXPECT_EQ(LastJoin()["metadata"], (nlohmann::json{{"bet", "1000"}, {"table_id", "1"}}));
  EXPECT_EQ(TableManager::CurrentRoomId(), 1);
  EXPECT_EQ(TableManager::CurrentPoint(), 21);
  EXPECT_EQ(UserModelManager::GetPlayerStatus(), PlayerStatus::InGame);
  EXPECT_EQ(UserModelManager::GetMatchBet(), 1000);
  EXPECT_EQ(PlayerPrefs::GetString("match_id"), "m-1");
  // Joining does not end the search by itself, so the flag is still up here.
  EXPECT_TRUE(nm->IsMatchmaking());
  EXPECT_TRUE(Logged("Match Joined. Room Id : 1 Match Id : m-1"));
  ASSERT_EQ(found.count(), 1u);
  EXPECT_EQ(found.last().MatchId(), "m-1");
  EXPECT_FALSE(found.last().IsReconnect() || found.last().IsCreatedMatch() || found.last().IsLobbyMatch());
}

TEST_F(MatchCalls, ChipsEqualToTheStakeAreEnough) {
  struct Case {
    std::int64_t chips;
    int room;
    bool searches;
    bool insufficient;
    bool tooGood;
  };
  // Both limits are inclusive. Room 1 accepts 1000 up to 20000: 999 is one chip short and 20001
  // one too many. In room 0 a balance of 2001 is already over the upper limit.
  const Case cases[] = {
      {1000, 1, true, false, false},
      {999, 1, false, true, false},
      {2001, 0, false, false, true},
      {20000, 1, true, false, false},
      {20001, 1, false, false, true},
      {999999, 2, true, false, false},  // nobody is too good for the dearest room
  };
  for (const Case& c : cases) {
    UserModelManager::Reset();
    // A successful case leaves its match saved, and the next search would then resume it instead
    // of asking for a new one.
    PlayerPrefs::DeleteKey("match_id");
    // Only the first case logs in. Later ones swap the user model directly and keep the
    // connection.
    if (!nm) StartWithChips(c.chips);
    else UserModelManager::SetUserModel(UserModel::FromLoginData(LoginData(c.chips)));
    Recorder<InsufficientChipEvent> insufficient;
    Recorder<YouAreTooGoodPopupEvent> tooGood;
    // The socket's record of requests grows from case to case, so only the difference counts. The
    // recorders are new in each round and start at zero.
    size_t before = Socket().SentRpcPayloads("findcommon").size();
    nm->FindMatch(c.room, 51);
    Run(0.1);
    EXPECT_EQ(Socket().SentRpcPayloads("findcommon").size() - before, c.searches ? 1u : 0u) << c.chips;
    EXPECT_EQ(insufficient.count(), c.insufficient ? 1u : 0u) << c.chips;
    EXPECT_EQ(tooGood.count(), c.tooGood ? 1u : 0u) << c.chips;
  }
}

TEST_F(MatchCalls, FailedSearchJoinReportsMatchmakingFailed) {
  // The search itself is answered; only the join that follows it is refused. The id must not stay
  // saved, or the next entry would try to resume a match that was never joined.
  Server().Fail("match_join", Error{"match not found", 4});
  StartWithChips(5000);
  Recorder<MatchmakingFailedEvent> failed;
  nm->FindMatch(1, 51);
  Run(0.1);
  EXPECT_EQ(failed.count(), 1u);
  EXPECT_FALSE(nm->IsMatchmaking());
  EXPECT_TRUE(Logged("Match Error. Id : match not found"));
  EXPECT_FALSE(PlayerPrefs::HasKey("match_id"));
}

// A refused "findcommon" or "create_match" closes what the call opened (the search screen, the
// loading cover) through MatchmakingFailedEvent and leaves no match behind.
TEST_F(MatchCalls, RefusedSearchOrTableCreationReportsMatchmakingFailed) {
  struct Case {
    const char* rpc;
    std::function<void(NetworkManager&)> call;
  };
  const Case cases[] = {{"findcommon", [](NetworkManager& n) { n.FindMatch(1, 51); }},
                        {"create_match", [](NetworkManager& n) { n.CreateMatch(1, 2500, 51, false); }}};
  StartWithChips(5000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.rpc);
    Socket().FailRpc(c.rpc, Error{"server refused", 13});
    Recorder<MatchmakingFailedEvent> failed;
    Recorder<LoadingEvent> loading;
    Recorder<MatchFoundEvent> found;
    c.call(*nm);
    Run(0.1);
    EXPECT_EQ(failed.count(), 1u);
    EXPECT_EQ(found.count(), 0u);
    // Only the table creation raises a cover, so the list may be empty, and last() needs at least
    // one event.
    if (!loading.events.empty()) {
      EXPECT_FALSE(loading.last().IsActive());
    }
    EXPECT_FALSE(nm->IsMatchmaking());
    EXPECT_FALSE(PlayerPrefs::HasKey("match_id"));
    EXPECT_TRUE(Socket().SentBodies("match_join").empty());
  }
}

TEST_F(MatchCalls, ASavedMatchOnlyResumes) {
  // Each entry asks for something else, yet all of them must end up in "saved-1". JoinGame, for
  // example, must not join "open-1".
  const std::function<void(NetworkManager&)> entries[] = {
      [](NetworkManager& n) { n.FindMatch(1, 51); },
      [](NetworkManager& n) { n.JoinGame("open-1", 100); },
      [](NetworkManager& n) { n.PlayMatchWithFriend(1, "u2", false, false, "", ""); },
  };
  StartWithChips(5000);
  for (const auto& entry : entries) {
    PlayerPrefs::SetString("match_id", "saved-1");
    Recorder<MatchFoundEvent> found;
    Socket().ClearSent();
    entry(*nm);
    Run(0.1);
    EXPECT_TRUE(Socket().SentBodies("rpc").empty());
    EXPECT_EQ(JoinedMatchIds(), std::vector<std::string>{"saved-1"});
    // Accepts metadata that is absent as well as metadata that is empty. A resumed match sends
    // neither stake nor room.
    EXPECT_TRUE(LastJoin().value("metadata", nlohmann::json::object()).empty());
    ASSERT_EQ(found.count(), 1u);
    EXPECT_TRUE(found.last().IsReconnect());
    EXPECT_TRUE(Logged("Game Routing To Reconnect. Id : saved-1"));
  }
}

TEST_F(MatchCalls, ResumptionOfAMatchThatIsOverForgetsIt) {
  Server().Fail("match_join", Error{"match over", 4});
  // The id is saved and the recorder created before the login, because the check for a running
  // match happens during start-up.
  PlayerPrefs::SetString("match_id", "gone-1");
  Recorder<LoadingEvent> loading;
  StartWithChips(5000);  // the login checks for a running match
  EXPECT_TRUE(Logged("Reconnect Match Ended"));
  EXPECT_FALSE(PlayerPrefs::HasKey("match_id"));
  EXPECT_FALSE(loading.last().IsActive());
}

TEST_F(MatchCalls, CheckMatchWithNothingSavedOnlyHidesTheLoadingOverlay) {
  StartWithChips(5000);
  // Created after the start, so the check made by the login is not counted and the single event
  // belongs to CheckMatch.
  Recorder<LoadingEvent> loading;
  Recorder<MatchFoundEvent> found;
  Socket().ClearSent();
  nm->CheckMatch();
  Run(0.1);
  ASSERT_EQ(loading.count(), 1u);
  EXPECT_FALSE(loading.last().IsActive());
  EXPECT_EQ(found.count(), 0u);
  EXPECT_TRUE(Socket().Sent().empty());
  EXPECT_TRUE(Logged("No Reconnect Match Key"));
}

TEST_F(MatchCalls, CreatedTableWaitsForAnOpponent) {
  // Nobody else is seated. For a table of one's own this is a normal wait, unlike the friend game,
  // where it means that the friend has left.
  Server().Answer("match_join", JoinAnswer("m-2", false));
  StartWithChips(5000);
  Recorder<MatchFoundEvent> found;
  Recorder<LoadingEvent> loading;
  nm->CreateMatch(1, 2500, 101, false);
  Run(0.1);
  EXPECT_EQ(nlohmann::json::parse(*Socket().SentRpcPayloads("create_match").at(0)),
            (nlohmann::json{{"id", "1"}, {"bet", "2500"}, {"point", "101"}}));
  ASSERT_EQ(found.count(), 1u);
  EXPECT_TRUE(found.last().IsCreatedMatch());
  EXPECT_TRUE(TableManager::FromLobby());
  // The bet chosen for the table counts here, not the 1000 that room 1 stands for in a search.
  EXPECT_EQ(UserModelManager::GetMatchBet(), 2500);
  EXPECT_EQ(PlayerPrefs::GetString("match_id"), "m-2");
  EXPECT_TRUE(loading.events.front().IsActive());
  EXPECT_FALSE(loading.last().IsActive());

  Recorder<InsufficientChipEvent> insufficient;
  // One chip more than the balance of 5000. The first table is still saved at this point, and the
  // shortage is reported all the same.
  nm->CreateMatch(1, 5001, 51, false);
  Run(0.1);
  EXPECT_EQ(insufficient.count(), 1u);
  EXPECT_TRUE(Logged("Insufficient chip for play match with friend. Room id : 1 Chip : 5000"));
}

TEST_F(MatchCalls, JoiningAnOpenTable) {
  StartWithChips(5000);
  Recorder<MatchFoundEvent> found;
  Recorder<InsufficientChipEvent> insufficient;
  // A stake equal to the whole balance is allowed, and 5001 below is refused. The event for an
  // open table is flagged as a reconnect, although nothing was saved before.
  nm->JoinGame("m-1", 5000);
  Run(0.1);
  ASSERT_EQ(found.count(), 1u);
  EXPECT_TRUE(found.last().IsReconnect());
  EXPECT_TRUE(Logged("Join match. Id : m-1"));
  nm->JoinGame("m-1", 5001);
  Run(0.1);
  EXPECT_EQ(insufficient.count(), 1u);

  // Set on the live connection, since the login is already done. The count of found matches must
  // stay at 1 afterwards.
  Socket().Fail("match_join", Error{"full", 4});
  nm->JoinGame("m-3", 100);
  Run(0.1);
  EXPECT_TRUE(Logged("Can not join match"));
  EXPECT_EQ(found.count(), 1u);
}

TEST_F(MatchCalls, FriendGameAsksTheServerOnlyWithoutAMatchId) {
  struct Case {
    bool isDuello;
    std::string matchId;
    const char* rpc;  // nullptr: none
    std::string joined;
  };
  // A given id is joined directly. Without one the server is asked first, through a different call
  // for a duello, and the id it answers is the one joined.
  const Case cases[] = {
      {false, "given-1", nullptr, "given-1"},
      {false, "", "playWithFriend", "f-1"},
      {true, "", "playWithFriendCommon", "d-1"},
  };
  StartWithChips(5000);
  for (const Case& c : cases) {
    // Without this the second case would resume the match saved by the first.
    PlayerPrefs::DeleteKey("match_id");
    Socket().ClearSent();
    Socket().Answer("match_join", JoinAnswer(c.joined));
    EXPECT_EQ(PlayWithFriend(1, true, c.isDuello, c.matchId), true);
    auto rpcs = Socket().SentBodies("rpc");
    if (!c.rpc) {
      EXPECT_TRUE(rpcs.empty());
    } else {
      ASSERT_EQ(rpcs.size(), 1u);
      EXPECT_EQ(rpcs[0]["id"], c.rpc);
      EXPECT_EQ(nlohmann::json::parse(rpcs[0]["payload"].get<std::string>()),
                (nlohmann::json{{"id", "1"}, {"uid", "u2"}}));
    }
    EXPECT_EQ(JoinedMatchIds(), std::vector<std::string>{c.joined});
    // Stake and room are sent in the same form on all three routes.
    EXPECT_EQ(LastJoin()["metadata"], (nlohmann::json{{"bet", "1000"}, {"table_id", "1"}}));
  }
}

TEST_F(MatchCalls, FriendTableCreatorAndDuelloWaitForTheOpponent) {
  StartWithChips(5000);
  Recorder<PlayWithFriendEvent> invite;
  Recorder<WaitingForDuello> duello;
  Recorder<StartMatchEvent> start;
  // The creator gets the invitation event, and the call below, with the duello flag and not as
  // creator, gets the waiting event instead. Each count must stay put in the other call.
  EXPECT_EQ(PlayWithFriend(1, true, false, "t-1"), true);
  ASSERT_EQ(invite.count(), 1u);
  EXPECT_EQ(invite.last().Uid(), "u2");
  EXPECT_EQ(duello.count(), 0u);
  EXPECT_EQ(UserModelManager::GetPlayerStatus(), PlayerStatus::InGame);
  EXPECT_EQ(TableManager::CurrentRoomId(), 1);
  EXPECT_TRUE(Logged("Play with friend. Waiting opponent. Match id : t-1"));

  PlayerPrefs::DeleteKey("match_id");
  EXPECT_EQ(PlayWithFriend(1, false, true, "t-2"), true);
  EXPECT_EQ(duello.count(), 1u);
  EXPECT_EQ(invite.count(), 1u);
  // Counts both calls together, since the recorder spans them.
  EXPECT_EQ(start.count(), 2u);
}

TEST_F(MatchCalls, AcceptingATableTheFriendLeftEndsWithStartAlready) {
  // An accepting player who finds the table empty has no opponent to wait for. The call then quits
  // with opcode 5, forgets the match and reports false.
  Server().Answer("match_join", JoinAnswer("f-9", false));
  StartWithChips(5000);
  Recorder<StartAlreadyEvent> already;
  Recorder<MatchFoundEvent> found;
  EXPECT_EQ(PlayWithFriend(1, false, false, "f-9"), false);
  EXPECT_EQ(already.count(), 1u);
  EXPECT_EQ(found.count(), 0u);
  EXPECT_EQ(SentMatchStates(5), (std::vector<nlohmann::json>{{{"quit", true}}}));
  EXPECT_FALSE(PlayerPrefs::HasKey("match_id"));
  EXPECT_TRUE(Logged("Play with friend but friend left game. Terminating. Match id : f-9"));
}

TEST_F(MatchCalls, FriendGameRefusalsAndFailures) {
  StartWithChips(500);
  Recorder<InsufficientChipEvent> insufficient;
  EXPECT_EQ(PlayWithFriend(1, true, false, ""), false);
  // A room number that does not exist is refused in the same way as a balance that is too small:
  // no request goes out, and the shortage event is raised.
  EXPECT_EQ(PlayWithFriend(-1, true, false, ""), false);
  EXPECT_EQ(insufficient.count(), 2u);
  EXPECT_TRUE(Socket().SentRpcPayloads("playWithFriend").empty());

  Socket().Fail("match_join", Error{"gone", 4});
  Recorder<MatchmakingFailedEvent> failed;
  // Room 0 is within reach of 500 chips, so this call gets as far as the join and fails there.
  EXPECT_EQ(PlayWithFriend(0, false, false, "x-1"), false);
  EXPECT_EQ(failed.count(), 1u);
  EXPECT_EQ(screens.returnToLobby, std::vector<bool>{false});
  EXPECT_TRUE(Logged("Play with friend match Error. Id : gone"));
}

TEST_F(MatchCalls, OpenTablesAndTheLobby) {
  Server().AnswerRpc("list_match", R"({"matches": []})");
  StartWithChips(5000);
  nm->ListMatches(2);
  Run(0.1);
  EXPECT_EQ(nlohmann::json::parse(*Socket().SentRpcPayloads("list_match").at(0)), (nlohmann::json{{"id", 2}}));
  EXPECT_EQ(tables.lists, std::vector<std::string>{R"({"matches": []})"});

  Recorder<InsufficientChipEvent> insufficient;
  Recorder<YouAreTooGoodPopupEvent> tooGood;
  // With 5000 chips room 2 is too dear and room 0 is too small, so only room 1 opens the table
  // selection. The current room must then be 1, with nothing left over from the refused ones.
  nm->ShowLobby(2);
  nm->ShowLobby(0);
  nm->ShowLobby(1);
  EXPECT_EQ(insufficient.count(), 1u);
  EXPECT_EQ(tooGood.count(), 1u);
  EXPECT_EQ(screens.showTableSelect, 1);
  EXPECT_EQ(TableManager::CurrentRoomId(), 1);
}

TEST_F(MatchCalls, LeavingSendsOpcodeFourAndGoesOnline) {
  StartWithChips(5000);
  nm->FindMatch(1, 51);
  Run(0.1);
  Recorder<LoadingEvent> loading;
  nm->LeaveGame();
  Run(0.1);
  EXPECT_TRUE(loading.events.front().IsActive());
  EXPECT_EQ(SentMatchStates(4), (std::vector<nlohmann::json>{{{"leave_game", true}}}));
  EXPECT_EQ(UserModelManager::GetPlayerStatus(), PlayerStatus::Online);
  EXPECT_TRUE(Logged("REQ : User wanna leave game"));

  // The match is still known after leaving, so quitting can name "m-1". Leaving uses opcode 4 and
  // quitting opcode 5, which lets the two be counted apart.
  nm->QuitMatchmaking();
  Run(0.1);
  EXPECT_TRUE(Logged("Aborting matchmaking. Match id : m-1"));
  EXPECT_EQ(SentMatchStates(5).size(), 1u);
}

// Cancelling the own table that waits for an opponent gives it up on the server (opcode 5),
// forgets the saved match and goes back online.
TEST_F(MatchCalls, CancellingAWaitingTableQuitsItAndForgetsIt) {
  Server().Answer("match_join", JoinAnswer("m-2", false));
  StartWithChips(5000);
  nm->CreateMatch(1, 2500, 51, false);
  Run(0.1);
  // These two checks make sure that there is something to undo; otherwise the expectations after
  // the cancellation could hold without any work done.
  ASSERT_EQ(PlayerPrefs::GetString("match_id"), "m-2");
  ASSERT_EQ(UserModelManager::GetPlayerStatus(), PlayerStatus::InGame);
  nm->CancelWaitingTable();
  Run(0.1);
  EXPECT_EQ(SentMatchStates(5), (std::vector<nlohmann::json>{{{"quit", true}}}));
  // Opcode 4 belongs to leaving a game; a table that is still waiting must be given up with opcode
  // 5 alone.
  EXPECT_TRUE(SentMatchStates(4).empty());
  EXPECT_FALSE(PlayerPrefs::HasKey("match_id"));
  EXPECT_EQ(UserModelManager::GetPlayerStatus(), PlayerStatus::Online);
  EXPECT_FALSE(nm->IsMatchmaking());
  EXPECT_TRUE(Logged("Waiting table cancelled. Match id : m-2"));
}

TEST_F(MatchCalls, FailedBotRouteReportsMatchmakingFailed) {
  StartWithChips(5000);
  // Only the join is scripted to fail, because the bot route already brings its match id and asks
  // for none.
  Socket().Fail("match_join", Error{"bot gone", 4});
  Recorder<MatchmakingFailedEvent> failed;
  nm->RouteToBotGame(BotGameResponse(nlohmann::json{{"bot_match", "b-1"}}));
  Run(0.1);
  EXPECT_EQ(failed.count(), 1u);
  EXPECT_FALSE(nm->IsMatchmaking());
}

// Every way into a match goes through one join routine: a refused join keeps no match, takes
// down the loading cover the way raised, ends the search only where one was running, and keeps
// the saved match only where it was saved before the join (the bot route, resumed later).
TEST_F(MatchCalls, EveryWayIntoAMatchUndoesWhatItBeganWhenTheJoinIsRefused) {
  struct Case {
    const char* name;
    std::function<void(NetworkManager&)> call;
    // Number of MatchmakingFailedEvents expected: 1 where a search or a table request was under
    // way, 0 for an open table and for a resumption.
    size_t searchesFailed;
    bool coverDown;  // a loading cover went up and must end hidden
    bool savedAfter;
  };
  const Case cases[] = {
      {"search", [](NetworkManager& n) { n.FindMatch(1, 51); }, 1, false, false},
      {"own table", [](NetworkManager& n) { n.CreateMatch(1, 2500, 51, false); }, 1, true, false},
      {"open table", [](NetworkManager& n) { n.JoinGame("m-1", 100); }, 0, true, false},
      {"resumption", [](NetworkManager& n) {
         // Saved inside the call because the loop deletes the key just before each case runs.
         PlayerPrefs::SetString("match_id", "saved-1");
         n.CheckMatch();
       }, 0, true, false},
      {"bot route", [](NetworkManager& n) { n.RouteToBotGame(BotGameResponse(nlohmann::json{{"bot_match", "b-1"}})); },
       1, false, true},
      {"friend table", [](NetworkManager& n) { n.PlayMatchWithFriend(1, "u2", false, false, "", "f-9"); }, 1, true,
       false},
  };
  StartWithChips(5000);
  // Set after the login on the live connection, so every join in the loop is refused.
  Socket().Fail("match_join", Error{"match not found", 4});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlayerPrefs::DeleteKey("match_id");
    Recorder<MatchmakingFailedEvent> failed;
    Recorder<MatchFoundEvent> found;
    Recorder<LoadingEvent> loading;
    c.call(*nm);
    Run(0.1);
    EXPECT_EQ(found.count(), 0u);
    EXPECT_EQ(failed.count(), c.searchesFailed);
    EXPECT_FALSE(nm->IsMatchmaking());
    EXPECT_FALSE(nm->MatchInfo().has_value());
    // True for the bot route only. There the id outlives the refusal, while even the resumption
    // has to drop the id it started from.
    EXPECT_EQ(PlayerPrefs::HasKey("match_id"), c.savedAfter);
    if (c.coverDown) {
      // Requires at least one event, so a cover that never went up fails the case instead of
      // passing as hidden.
      ASSERT_FALSE(loading.events.empty());
      EXPECT_FALSE(loading.last().IsActive());
    }
  }
}

}  // namespace
}  // namespace nmtest
