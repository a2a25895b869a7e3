// NetworkManager's match calls: search, table creation, joining (all through JoinAndAnnounce),
// friend games and rematches, resumption, the bot route, the open-table list, the thrown card,
// leaving and quitting the search.
#include <iostream>

#include "MatchRpcPayloads.h"
#include "MatchStatePayloads.h"
#include "core/UserModelManager.h"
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
#include "core/persistentlog/PistiLogger.h"
#include "core/TableManager.h"
#include "net/NetworkManager.h"
#include "platform/bus/EventBus.h"
#include "platform/prefs/PlayerPrefs.h"

namespace {

const std::string kLoading = "YÜKLENİYOR";

template <class T>
void Post(const T& event) {
  EventBus::Instance().Post(event);
}

void Log(const std::string& text) { PistiLogger::Log(text); }

// The engine's debug log: developer output only, not the player's log file.
void DebugLog(const std::string& text) {
  // Requests and table lists go through here, so they stay out of the log that Log writes.
  if (NetworkManager::IsDebug()) std::clog << text << '\n';
}

// The balance as text, for log lines and for CanNotJoinTable; comparisons with a bet use the
// number from UserModelManager::Chips instead.
std::string Chips() { return UserModelManager::UserChips(); }

void LogInsufficientChip(int roomId) {
  Log("Insufficient chip for play match with friend. Room id : " + std::to_string(roomId) + " Chip : " + Chips());
}

}  // namespace

// --- saved match ------------------------------------------------------------------------------

bool NetworkManager::HasSavedMatch() const { return PlayerPrefs::HasKey(MATCH_ID); }

std::string NetworkManager::SavedMatchId() const { return PlayerPrefs::GetString(MATCH_ID); }

// One key holds one id, so saving a match replaces the one saved before.
void NetworkManager::SaveMatch(const std::string& matchId) { PlayerPrefs::SetString(MATCH_ID, matchId); }

void NetworkManager::DeleteSavedMatch() { PlayerPrefs::DeleteKey(MATCH_ID); }

// An unknown room does not fail here: its bet is written as 0. For room 3 with a bet of 500 the
// call is Write(500, 3); for an unknown room 9 it is Write(0, 9).
std::map<std::string, std::string> NetworkManager::JoinMetadata(int roomId) const {
  auto room = TableManager::GetTable(roomId);
  return Wire::JoinMetadata::Write(room ? room->Bet() : 0, roomId);
}

// A missing socket gives a future that has already failed, so JoinAndAnnounceRoutine treats it
// like any join the server refuses.
Future<Match> NetworkManager::Join(const std::string& matchId, const std::map<std::string, std::string>& metadata) {
  if (!_socket) return MakeReadyFuture<Match>(Error{"no socket", 0});
  return _socket->JoinMatch(matchId, metadata);
}

// --- the one way into a match -----------------------------------------------------------------

Future<bool> NetworkManager::JoinAndAnnounce(JoinWay way) {
  // The routine completes the promise while the caller waits on its future, which gives one yes or
  // no however the join ends.
  Promise<bool> announced;
  StartTask(JoinAndAnnounceRoutine(std::move(way), announced));
  return announced.GetFuture();
}

// The fields of way switch the steps on and off, but their order is fixed here for every kind of
// join. There are three endings, and each completes announced: false when the join is refused,
// false when stillOn says no, true after the match is announced.
Task NetworkManager::JoinAndAnnounceRoutine(JoinWay way, Promise<bool> announced) {
  if (way.searching) _isMatchmaking = true;
  auto joined = co_await Join(way.matchId, way.metadata);
  if (!joined) {
    // With withError the reason is appended: a search without a socket logs "Match Error. Id : no
    // socket".
    if (!way.refusedLine.empty()) Log(way.refusedLine + (way.withError ? joined.error().message : std::string()));
    // Depends on failsSearch and not on searching, because the bot route ends a search that it did
    // not start itself.
    if (way.failsSearch) {
      _isMatchmaking = false;
      Post(MatchmakingFailedEvent());
    }
    if (way.forget) DeleteSavedMatch();
    if (way.cover) Post(LoadingEvent(false, kLoading));
    // Runs after the events and the removal of the saved match, but before the waiting caller is
    // told.
    if (way.refused) way.refused();
    announced.Complete(false);
    co_return;
  }
  // Must come before stillOn: the friend table's check reads the presences from _matchInfo, and
  // the quit message it may send is addressed with it.
  _matchInfo = joined.value();
  // Set even if stillOn then says no. Ways that need that check first use inGameAtStart, which
  // takes effect only once the match has been announced.
  if (way.inGameAtJoin) UpdateStatus(PlayerStatus::InGame);
  if (!way.joinedLine.empty()) Log(way.joinedLine);
  // When stillOn refuses, it has done its own messages and cleanup. Nothing below happens: room
  // and bet stay as they were, no match is saved and no MatchFoundEvent is posted.
  if (way.stillOn && !way.stillOn()) {
    announced.Complete(false);
    co_return;
  }
  // Room, bet, saved id and lobby flag are all in place before MatchFoundEvent, so its handlers
  // can rely on them.
  if (way.room) TableManager::SetCurrentRoom(*way.room);
  if (way.bet) UserModelManager::SetMatchBet(*way.bet);
  if (way.save) SaveMatch(way.matchId);
  if (way.fromLobby) TableManager::SetFromLobby(true);
  Post(MatchFoundEvent(way.matchId, way.rejoined, way.created, false));
  if (way.startTable) Post(StartMatchEvent());
  // The cover is lowered only after the match and table events have been posted.
  if (way.cover) Post(LoadingEvent(false, kLoading));
  if (way.inGameAtStart) UpdateStatus(PlayerStatus::InGame);
  announced.Complete(true);
}

// --- search -----------------------------------------------------------------------------------

void NetworkManager::FindMatch(int roomId, int point) { StartTask(FindMatchRoutine(roomId, point)); }

Task NetworkManager::FindMatchRoutine(int roomId, int point) {
  // An unfinished match comes first: the request to search turns into an attempt to resume it.
  if (HasSavedMatch()) {
    CheckMatch();
    co_return;
  }
  auto room = TableManager::GetTable(roomId);
  if (!room) {
    Log("Unknown room. Room id : " + std::to_string(roomId));
    co_return;
  }
  // Holding exactly the bet is enough. For a bet of 1000, a player with 1000 chips goes on and one
  // with 999 gets InsufficientChipEvent.
  if (UserModelManager::Chips() < room->Bet()) {
    Post(InsufficientChipEvent());
    co_return;
  }
  if (TableManager::CanNotJoinTable(roomId, Chips())) {
    Post(YouAreTooGoodPopupEvent());
    co_return;
  }
  // Set only once all checks have passed, so a refused search leaves the current room alone, and
  // before the event whose handlers may read it.
  TableManager::SetCurrentRoom(roomId);
  Post(StartMatchmakingEvent(roomId));
  TableManager::SetCurrentPoint(point);

  nlohmann::ordered_json request = Wire::FindCommonPayload{roomId, point}.Write();
  auto answer = co_await Rpc(Protocol::Rpc::kFindCommon, request.dump());
  if (!answer) {
    // The search screen is up: it closes and the player is told (MATCHMAKING_FAILED).
    Log("Match Error. Id : " + answer.error().message);
    Post(MatchmakingFailedEvent());
    co_return;
  }
  // The answer is the bare match id, used as it stands without JSON parsing.
  std::string matchId = answer.value();
  JoinWay way{.matchId = matchId,
              .metadata = JoinMetadata(roomId),
              .searching = true,
              .refusedLine = "Match Error. Id : ",
              .withError = true,
              .failsSearch = true,
              .inGameAtJoin = true,
              .joinedLine = "Match Joined. Room Id : " + std::to_string(roomId) + " Match Id : " + matchId,
              .bet = room->Bet(),
              .save = true};
  // The outcome is not looked at, because JoinAndAnnounceRoutine has already reported a refusal
  // and ended the search.
  co_await JoinAndAnnounce(std::move(way));
}

// --- table creation and joining ---------------------------------------------------------------

void NetworkManager::CreateMatch(int roomId, std::int64_t bet, int points, bool /*fromLobby*/) {
  StartTask(CreateMatchRoutine(roomId, bet, points));
}

Task NetworkManager::CreateMatchRoutine(int roomId, std::int64_t bet, int points) {
  // Checked against the bet the caller chose, before the loading cover is raised and before the
  // server is asked.
  if (UserModelManager::Chips() < bet) {
    LogInsufficientChip(roomId);
    Post(LoadingEvent(false, kLoading));
    Post(InsufficientChipEvent());
    co_return;
  }
  Post(LoadingEvent(true, kLoading));
  nlohmann::ordered_json request = Wire::CreateMatchPayload{roomId, bet, points}.Write();
  DebugLog("Create Match : " + request.dump());
  auto answer = co_await Rpc(Protocol::Rpc::kCreateMatch, request.dump());
  if (!answer) {
    // The loading cover is up: it goes and the player is told (MATCHMAKING_FAILED).
    Log("Match Error. Id : " + answer.error().message);
    Post(MatchmakingFailedEvent());
    Post(LoadingEvent(false, kLoading));
    co_return;
  }
  std::string matchId = answer.value();
  // The new table is joined like a found one, with three differences: the cover raised above is
  // lowered at the end, the lobby flag is set, and MatchFoundEvent says that the table was
  // created.
  JoinWay way{.matchId = matchId,
              .metadata = JoinMetadata(roomId),
              .searching = true,
              .cover = true,
              .refusedLine = "Match Error. Id : ",
              .withError = true,
              .failsSearch = true,
              .inGameAtJoin = true,
              .joinedLine = "Match Joined. Room Id : " + std::to_string(roomId) + " Match Id : " + matchId,
              .bet = bet,
              .save = true,
              .fromLobby = true,
              .created = true};
  co_await JoinAndAnnounce(std::move(way));
}

void NetworkManager::JoinGame(const std::string& gameId, std::int64_t bet) {
  // The saved match is looked at before the chips, so a player whose stake is already on a table
  // can return to it with too few chips left for this one.
  if (HasSavedMatch()) {
    CheckMatch();
  } else if (UserModelManager::Chips() >= bet) {
    // JoinMatch checks neither the balance nor a saved match; for joins with a stake, those checks
    // are made here.
    JoinMatch(gameId);
  } else {
    LogInsufficientChip(TableManager::CurrentRoomId());
    Post(LoadingEvent(false, kLoading));
    Post(InsufficientChipEvent());
  }
}

void NetworkManager::JoinMatch(const std::string& matchId) { StartTask(JoinMatchRoutine(matchId)); }

Task NetworkManager::JoinMatchRoutine(std::string matchId) {
  Post(LoadingEvent(true, kLoading));
  // A refused join is only logged and uncovered, since no search is running that would have to
  // fail.
  JoinWay way{.matchId = matchId,
              .cover = true,
              .refusedLine = "Can not join match",
              .joinedLine = "Join match. Id : " + matchId,
              .rejoined = true};
  co_await JoinAndAnnounce(std::move(way));
}

// --- resumption and the bot route -------------------------------------------------------------

void NetworkManager::CheckMatch() {
  // With nothing to resume, no join follows that would lower the loading cover, so it is lowered
  // here. Otherwise the join lowers it, whether it succeeds or not.
  if (!HasSavedMatch()) {
    Log("No Reconnect Match Key");
    Post(LoadingEvent(false, kLoading));
    return;
  }
  StartTask(CheckMatchRoutine(SavedMatchId()));
}

Task NetworkManager::CheckMatchRoutine(std::string matchId) {
  // forget matters here: FindMatch, JoinGame and friend games all turn to CheckMatch while an id
  // is saved, so keeping the id of an ended match would send the player back to it each time.
  JoinWay way{.matchId = matchId,
              .cover = true,
              .refusedLine = "Reconnect Match Ended",
              .forget = true,
              .joinedLine = "Game Routing To Reconnect. Id : " + matchId,
              .rejoined = true};
  co_await JoinAndAnnounce(std::move(way));
}

void NetworkManager::RouteToBotGame(const BotGameResponse& response) {
  // The id is taken out at once, because response is a reference that need not outlast this call.
  StartTask(RouteToBotGameRoutine(response.MatchId()));
}

Task NetworkManager::RouteToBotGameRoutine(std::string matchId) {
  Log("Game Routing To Bot. Id : " + matchId);
  // Saved before the join: a bot match the join misses is resumed (or forgotten) later.
  SaveMatch(matchId);
  // A refusal ends the search that led here.
  JoinWay way{.matchId = matchId, .failsSearch = true};
  co_await JoinAndAnnounce(std::move(way));
}

// --- lobby ------------------------------------------------------------------------------------

void NetworkManager::ListMatches(int roomId) { StartTask(ListMatchesRoutine(roomId)); }

Task NetworkManager::ListMatchesRoutine(int roomId) {
  nlohmann::json request = Wire::ListMatchPayload{roomId}.Write();
  auto answer = co_await Rpc(Protocol::Rpc::kListMatch, request.dump());
  if (!answer) co_return;
  DebugLog("Match List : " + answer.value());
  // The list is handed on as raw text. A failed call has returned above, so the list set before
  // stays.
  if (tam) tam->SetLobbyTableList(answer.value());
}

// Applies the same room, bet and table limits as FindMatch, in the same order, but asks the server
// nothing and does not look for a saved match.
void NetworkManager::ShowLobby(int roomId) {
  auto room = TableManager::GetTable(roomId);
  if (!room) {
    Log("Unknown room. Room id : " + std::to_string(roomId));
    return;
  }
  if (UserModelManager::Chips() < room->Bet()) {
    Post(InsufficientChipEvent());
  } else if (TableManager::CanNotJoinTable(roomId, Chips())) {
    Post(YouAreTooGoodPopupEvent());
  } else {
    // Set before the table screen opens, so the screen can tell which room it shows.
    TableManager::SetCurrentRoom(roomId);
    if (uim) uim->ShowTableSelect();
  }
}

// --- leaving ----------------------------------------------------------------------------------

void NetworkManager::QuitMatchmaking() { StartTask(QuitMatchmakingRoutine()); }

Task NetworkManager::QuitMatchmakingRoutine() {
  Log("Aborting matchmaking. Match id : " + (_matchInfo ? _matchInfo->matchId : std::string()));
  nlohmann::json data = Wire::Quit{}.Write();
  // The result is ignored. Without a socket or a match nothing is sent, and the saved match and
  // player status are left alone, unlike in CancelWaitingTableRoutine.
  co_await SendMatchState(Protocol::OpCode::kQuit, data.dump());
}

void NetworkManager::LeaveGame() { StartTask(LeaveGameRoutine()); }

Task NetworkManager::LeaveGameRoutine() {
  Post(LoadingEvent(true, kLoading));
  Log("REQ : User wanna leave game");
  nlohmann::json data = Wire::Leave{}.Write();
  auto sent = co_await SendMatchState(Protocol::OpCode::kLeave, data.dump());
  // The status changes only if the message was sent; without a socket or a match it stays as it
  // was.
  if (sent) UpdateStatus(PlayerStatus::Online);
}

void NetworkManager::CancelWaitingTable() { StartTask(CancelWaitingTableRoutine()); }

Task NetworkManager::CancelWaitingTableRoutine() {
  Log("Waiting table cancelled. Match id : " + (_matchInfo ? _matchInfo->matchId : std::string()));
  // The local state is cleared before the message goes out, so the table is given up on this side
  // even if sending fails. The status then goes back to Online in either case.
  _isMatchmaking = false;
  DeleteSavedMatch();
  nlohmann::json data = Wire::Quit{}.Write();
  co_await SendMatchState(Protocol::OpCode::kQuit, data.dump());
  UpdateStatus(PlayerStatus::Online);
}

void NetworkManager::ThrowCard(int cardNo) {
  StartTask(SendMatchStateRoutine(Protocol::OpCode::kThrow, Wire::Throw{cardNo}.Write().dump()));
}

// Lets plain functions such as ThrowCard start a send without waiting. The data is a value, so it
// lives as long as the coroutine.
Task NetworkManager::SendMatchStateRoutine(std::int64_t opCode, std::string data) {
  co_await SendMatchState(opCode, data);
}

Future<Unit> NetworkManager::SendMatchState(std::int64_t opCode, const std::string& data) {
  // The failed future lets callers await the result in the same way whether or not there is a
  // match.
  if (!_socket || !_matchInfo) return MakeReadyFuture<Unit>(Error{"no match", 0});
  return _socket->SendMatchState(_matchInfo->matchId, opCode, data, _matchInfo->presences);
}

// --- friend tables and rematches --------------------------------------------------------------

Future<bool> NetworkManager::PlayMatchWithFriend(int roomId, const std::string& uid, bool isCreator, bool isDuello,
                                                 const std::string& playWithFriend, const std::string& matchId) {
  Promise<bool> result;
  StartTask(PlayMatchWithFriendRoutine(roomId, uid, isCreator, isDuello, playWithFriend, matchId, result));
  return result.GetFuture();
}

// Each way out completes result first, so a caller waiting on the future gets an answer. A
// nonempty matchId means joining an existing table; an empty one means asking the server for a new
// table first.
Task NetworkManager::PlayMatchWithFriendRoutine(int roomId, std::string uid, bool isCreator, bool isDuello,
                                                std::string playWithFriend, std::string matchId,
                                                Promise<bool> result) {
  if (HasSavedMatch()) {
    CheckMatch();
    result.Complete(false);
    co_return;
  }
  auto room = TableManager::GetTable(roomId);
  // An unknown room is answered like a lack of chips. This check also makes the later use of
  // room->Bet() valid.
  if (!room || UserModelManager::Chips() < room->Bet()) {
    LogInsufficientChip(roomId);
    Post(LoadingEvent(false, kLoading));
    Post(InsufficientChipEvent());
    result.Complete(false);
    co_return;
  }
  if (matchId.empty()) {
    nlohmann::ordered_json request = Wire::PlayWithFriendPayload{roomId, uid}.Write();
    auto rpcId = isDuello ? Protocol::Rpc::kPlayWithFriendCommon : Protocol::Rpc::kPlayWithFriend;
    auto answer = co_await Rpc(rpcId, request.dump());
    if (!answer) {
      result.Complete(false);
      co_return;
    }
    matchId = answer.value();
  }
  // Built only after matchId has been filled in, because it captures a copy. A creator may sit
  // alone, but an invited player needs someone else at the table: if the only presence is their
  // own, the count is 0 and the table is left again.
  auto friendStillThere = [this, isCreator, matchId] {
    if (isCreator || OtherPresenceCount(*_matchInfo) > 0) return true;
    Log("Play with friend but friend left game. Terminating. Match id : " + matchId);
    QuitMatchmaking();
    Post(LoadingEvent(false, kLoading));
    Post(StartAlreadyEvent());
    return false;
  };
  // The room is set through the join and not beforehand, so a table that the friend has left does
  // not change the current room. For the same reason the status waits for inGameAtStart.
  JoinWay way{.matchId = matchId,
              .metadata = JoinMetadata(roomId),
              .searching = true,
              .cover = true,
              .refusedLine = "Play with friend match Error. Id : ",
              .withError = true,
              .failsSearch = true,
              .forget = true,
              .refused = [this] { if (uim) uim->ReturnToLobby(false); },
              .joinedLine = "Play With Friend Match Joined. Id : " + matchId,
              .stillOn = friendStillThere,
              .room = roomId,
              // The friend table's stake is the room's: the invitation names it as the bet.
              .bet = room->Bet(),
              .save = true,
              .startTable = true,
              .inGameAtStart = true};
  auto announced = co_await JoinAndAnnounce(std::move(way));
  // Both levels count as failure: a future that failed, and one that completed with false.
  if (!announced || !announced.value()) {
    result.Complete(false);
    co_return;
  }
  // Only a creator outside a duello gets this waiting event; in a duello both sides get
  // WaitingForDuello instead.
  if (isCreator && !isDuello) {
    Log("Play with friend. Waiting opponent. Match id : " + matchId);
    Post(PlayWithFriendEvent(playWithFriend));
  }
  if (isDuello) {
    Log("Play with friend but and this is a duello. Waiting opponent. Match id : " + matchId);
    Post(WaitingForDuello());
  }
  result.Complete(true);
}

int NetworkManager::OtherPresenceCount(const Match& match) {
  int count = 0;
  // An entry is skipped only if both session and user match our own, so the same user in a second
  // session counts as another presence. With self (s1, u1) and the list (s1, u1), (s2, u1), (s3,
  // u2), the count is 2.
  for (const Presence& p : match.presences)
    if (p.sessionId != match.self.sessionId || p.userId != match.self.userId) ++count;
  return count;
}

void NetworkManager::CreateMatchForPlayWithFriend(int roomId) {
  // The empty last argument makes the routine ask for a new table. The returned future is dropped,
  // as the routine posts its own events.
  PlayMatchWithFriend(roomId, UserModelManager::UserId(), true, false, "", "");
}

void NetworkManager::CreateMatchForPlayWithFriendLobby(int roomId, const std::string& uid) {
  Log("Create match for play with friend. Room id : " + std::to_string(roomId));
  // The given uid does not go into the request, which carries the player's own id; it is passed on
  // only to PlayWithFriendEvent.
  PlayMatchWithFriend(roomId, UserModelManager::UserId(), true, false, uid, "");
}
