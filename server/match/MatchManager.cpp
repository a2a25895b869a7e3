/*
 * Keeps the lobby's side of matches: it seats players through a search, a stake table or a friend
 * call, passes joins and game messages on, and clears up when a match ends. _matches owns the
 * match objects, while the other indexes hold ids that are looked up in it again before use. These
 * maps have no lock and belong to the lobby; _directory alone has a mutex. A player first gets a
 * seat, then Join and AfterJoin let the match start, and from then on work reaches it through its
 * strand. A finished match comes back through OverHandler to OnOver, which removes it from the
 * indexes and frees it one lobby turn later.
 */
#include "match/MatchManager.h"
#include "Envelope.h"
#include "MatchMessages.h"
#include "MatchRpcPayloads.h"
#include "MatchStatePayloads.h"

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "Protocol.h"
#include "ServerConfig.h"
#include "core/Crypto.h"
#include "core/JsonFields.h"
#include "storage/AccountStore.h"
#include "storage/ChipBank.h"
#include "storage/FriendStore.h"
#include "storage/MatchStore.h"

namespace Server {

using nlohmann::json;

namespace {
// Caps one answer of ListTables, with the tables of this server and those from the cluster counted
// together.
constexpr std::size_t kMaxListedTables = 50;
}

// Create and ResumeSaved call strands->Count() without a null check, so the fallback must be in
// place before either runs. The body reads _services, because the parameter has been moved from.
MatchManager::MatchManager(MatchServices services, FriendStore& friends)
    : _services(std::move(services)), _friends(friends) {
  if (!_services.strands) {
    _inline = std::make_unique<InlineStrands>(_services.scheduler);
    _services.strands = _inline.get();
  }
}

MatchManager::~MatchManager() { Shutdown(); }

// The bot timers go first because their callbacks capture this and look into the maps cleared
// below. The destructor calls this again after an explicit shutdown, which then finds every
// container empty and does nothing more.
void MatchManager::Shutdown() {
  for (auto& [id, timer] : _botWaits) _services.scheduler.Cancel(timer);
  _botWaits.clear();
  _matches.clear();
  {
    std::lock_guard lock(_directoryMutex);
    _directory.clear();
  }
  _matchOfUser.clear();
  _searches.clear();
  _friendTables.clear();
}

// Callers index config.rooms with the number straight after this check. With three rooms, 0 to 2
// pass, while -1 and 3 are refused.
bool MatchManager::IsValidRoom(int room) const {
  return room >= 0 && room < static_cast<int>(_services.config.rooms.size());
}

bool MatchManager::IsValidTarget(int target) const {
  const auto& scores = _services.config.targetScores;
  return std::find(scores.begin(), scores.end(), target) != scores.end();
}

// Makes the match and enters it in _directory and _matches, but seats nobody and sets no timer:
// the caller adds the players and fills _matchOfUser. The returned reference stays valid after the
// move, since only the owning pointer moves and not the match.
Match& MatchManager::Create(MatchKind kind, int room, std::int64_t stake, int target) {
  std::string id = Crypto::RandomUuid();
  // Matches are dealt out to the strands in turn.
  const std::size_t strand = _nextStrand++ % _services.strands->Count();
  // With three strands, counter values 0, 1, 2, 3 give strands 0, 1, 2, 0. A match keeps its
  // number for life, so its work always goes to the same strand.
  auto match = std::make_shared<Match>(_services, id, kind, room, stake, target, OverHandler(), strand);
  Match& ref = *match;
  List(match);
  _matches.emplace(id, std::move(match));
  if (auto* cluster = _services.hub.Cluster()) cluster->MatchPlaced(id);
  return ref;
}

// _directory holds weak pointers, so an entry does not keep a match alive; _matches does that.
// Each access takes the mutex, because ThrowOnStrand reads the directory without relying on the
// lobby's maps.
void MatchManager::List(const std::shared_ptr<Match>& match) {
  std::lock_guard lock(_directoryMutex);
  _directory[match->Id()] = match;
}

void MatchManager::Unlist(const std::string& matchId) {
  std::lock_guard lock(_directoryMutex);
  _directory.erase(matchId);
}

// Short way for a throw, which touches only _directory and the match. True means the work was
// posted and done runs on the strand after the throw was handled. False means nothing was posted
// and done will not be called, so the caller has to send the frame by way of the lobby.
bool MatchManager::ThrowOnStrand(const std::string& userId, const std::string& matchId, std::string data,
                                 std::function<void()> done) {
  // The lock covers only the lookup. The shared pointer taken under it keeps the match alive after
  // the mutex is released and until the posted work has run, even if the lobby erases the match
  // meanwhile.
  std::shared_ptr<Match> match;
  {
    std::lock_guard lock(_directoryMutex);
    auto it = _directory.find(matchId);
    if (it != _directory.end()) match = it->second.lock();
  }
  // A waiting match is the lobby's: its frames go there.
  if (!match || !match->OnItsStrand()) return false;
  match->Strands().Post(match->Strand(), [match, userId, data = std::move(data), done = std::move(done)] {
    match->HandleData(userId, Protocol::OpCode::kThrow, data);
    done();
  });
  return true;
}

// Only checks the balance and takes nothing. Having exactly the stake is enough: for a stake of
// 100, 100 chips pass and 99 are refused.
Outcome<Account> MatchManager::PlayerWithChips(const std::string& userId, std::int64_t stake) {
  auto account = _services.accounts.Find(userId);
  if (!account) return WireError::NotFound("no such player");
  if (account->chips < stake) return WireError::WrongState("not enough chips");
  return *account;
}

// Gives up a seat in a match that has not started, so that a player waits in one place at a time.
// A started match is left alone; callers check RunningMatchOf for that case.
void MatchManager::QuitWaiting(const std::string& userId) {
  auto it = _matchOfUser.find(userId);
  if (it == _matchOfUser.end()) return;
  auto match = _matches.find(it->second);
  if (match != _matches.end() && match->second->GetState() == Match::State::Waiting) Quit(*match->second, userId);
}

Outcome<std::string> MatchManager::FindCommon(const std::string& userId, int room, int target) {
  if (!IsValidRoom(room)) return WireError::BadInput("no such room");
  if (!IsValidTarget(target)) return WireError::BadInput("no such target score");
  // A player already in a started match gets that match's id as the answer, which leads back to
  // the game instead of opening a second one.
  if (auto running = RunningMatchOf(userId)) return *running;
  QuitWaiting(userId);
  const std::int64_t stake = _services.config.rooms[room].minEntrance;
  auto player = PlayerWithChips(userId, stake);
  if (!player) return player.error();

  auto& queue = _searches[{room, target}];
  // Ids are popped before they are checked, so stale ones (match gone, full or no longer waiting)
  // drop out of the queue as it is read. A match that gets its second player here has left the
  // queue too, and comes back only through Requeue.
  while (!queue.empty()) {
    auto it = _matches.find(queue.front());
    queue.pop_front();
    if (it == _matches.end()) continue;
    Match& match = *it->second;
    if (!match.HasFreeSeat() || !match.AddHuman(player.value())) continue;
    _matchOfUser[userId] = match.Id();
    // The bot timer now guards the joins: whoever has not joined when it runs out is dropped.
    _services.scheduler.Cancel(_botWaits[match.Id()]);
    const std::string matchId = match.Id();
    _botWaits[matchId] = _services.scheduler.After(_services.config.botWait, [this, matchId] { BotWaitOver(matchId); });
    return matchId;
  }
  // Nobody suitable was waiting, so the player opens a search of their own and becomes the one a
  // later caller finds in the queue.
  Match& match = Create(MatchKind::Search, room, stake, target);
  match.AddHuman(player.value());
  _matchOfUser[userId] = match.Id();
  Requeue(match);
  return match.Id();
}

// Puts a search match with a free seat at the back of its queue and restarts its bot timer. It
// serves both a new search and one that lost a player. For a new match the _botWaits lookup
// creates an id of zero, the value Match's own timer fields start with.
void MatchManager::Requeue(Match& match) {
  _searches[{match.Room(), match.Target()}].push_back(match.Id());
  if (auto* cluster = _services.hub.Cluster()) cluster->SearchQueued(match.Room(), match.Target(), match.Id());
  _services.scheduler.Cancel(_botWaits[match.Id()]);
  const std::string matchId = match.Id();
  _botWaits[matchId] = _services.scheduler.After(_services.config.botWait, [this, matchId] { BotWaitOver(matchId); });
}

// Ends the search and gives each player who had joined and is still connected a bot match of their
// own. If two were seated and only one joined, that one gets a bot and the other gets nothing. The
// timer entry is erased first because this timer has already fired.
void MatchManager::BotWaitOver(const std::string& matchId) {
  _botWaits.erase(matchId);
  auto it = _matches.find(matchId);
  if (it == _matches.end() || it->second->GetState() != Match::State::Waiting) return;
  Match& search = *it->second;
  std::vector<std::string> joined;
  for (const auto& seat : search.Seats())
    if (seat.joined && seat.present) joined.push_back(seat.userId);
  // The room, target, stake and user ids are copied before Cancel, so the bot matches do not
  // depend on what the ended search still holds.
  const int room = search.Room();
  const int target = search.Target();
  const std::int64_t stake = search.Stake();
  search.Cancel();
  for (const auto& userId : joined) StartBotMatch(userId, room, stake, target, matchId);
}

// The chips are checked again because the balance may have changed during the search; a player who
// can no longer pay gets no match and no message.
void MatchManager::StartBotMatch(const std::string& userId, int room, std::int64_t stake, int target,
                                 const std::string& searchMatchId) {
  auto player = PlayerWithChips(userId, stake);
  if (!player) return;
  Match& match = Create(MatchKind::Bot, room, stake, target);
  match.AddHuman(player.value());
  match.AddBot(BotProfile::Make(userId, stake, _services.config.botNames, _services.baseUrl, _services.random));
  _matchOfUser[userId] = match.Id();
  // A bot match nobody comes to is dropped after the time a player may stay away.
  const std::string botMatchId = match.Id();
  _botWaits[botMatchId] = _services.scheduler.After(_services.config.forfeitTime, [this, botMatchId] {
    _botWaits.erase(botMatchId);
    auto it = _matches.find(botMatchId);
    if (it != _matches.end() && it->second->GetState() == Match::State::Waiting) it->second->Cancel();
  });
  // The message is addressed to the old search match, the one the client knows, and carries the id
  // of the new bot match in its body. The player still has to join that match, and the timer above
  // drops it if it is still waiting when forfeitTime runs out.
  _services.hub.PushToUser(userId, Protocol::kMatchData,
                           Wire::MatchState{searchMatchId, Protocol::OpCode::kBotMatchReady,
                                            JsonFields::Dump(Wire::BotMatchReady{match.Id()}.Write()), {}}
                               .Write());
}

Outcome<std::string> MatchManager::CreateTable(const std::string& userId, int room, std::int64_t bet, int target) {
  if (!IsValidRoom(room)) return WireError::BadInput("no such room");
  if (!IsValidTarget(target)) return WireError::BadInput("no such target score");
  const Room& r = _services.config.rooms[room];
  // The last room has no upper limit. With three rooms, room 2 is the last (2 + 1 == 3), so only
  // its minEntrance counts, while rooms 0 and 1 also enforce maxEntrance.
  const bool lastRoom = room + 1 == static_cast<int>(_services.config.rooms.size());
  if (bet < r.minEntrance || (!lastRoom && bet > r.maxEntrance)) return WireError::BadInput("stake outside the room");
  if (auto running = RunningMatchOf(userId)) return WireError::WrongState("already playing a match");
  QuitWaiting(userId);
  auto player = PlayerWithChips(userId, bet);
  if (!player) return player.error();
  Match& match = Create(MatchKind::Lobby, room, bet, target);
  match.AddHuman(player.value());
  _matchOfUser[userId] = match.Id();
  return match.Id();
}

// Lists the open stake tables of one room, leaving out those where the asker already sits and
// those whose owner the block check rules out. An unknown room gives an empty list, not an error.
json MatchManager::ListTables(const std::string& userId, int room) {
  Wire::OpenTables list;
  if (!IsValidRoom(room)) return list.Write();
  for (const auto& [id, match] : _matches) {
    if (list.matches.size() >= kMaxListedTables) break;
    // The check for empty seats has to come before the owner is read below, because front() on an
    // empty vector is undefined.
    if (match->Kind() != MatchKind::Lobby || match->Room() != room || !match->HasFreeSeat() ||
        match->Seats().empty() || match->SeatOf(userId) >= 0)
      continue;
    const auto& owner = match->Seats().front();
    if (_friends.Blocked(owner.userId, userId)) continue;
    list.matches.push_back(
        {id, match->Stake(), _services.bank.Balance(owner.userId), owner.name, owner.pictureUrl, match->Target()});
  }
  // Tables from the rest of the cluster only fill what is left of the limit: after 48 local
  // tables, at most two are added. A call with an empty userId gets local tables only. Rows
  // without a readable label or a match id are skipped.
  if (auto* cluster = _services.hub.Cluster(); cluster && !userId.empty()) {
    for (const auto& row : cluster->TablesElsewhere(room)) {
      if (list.matches.size() >= kMaxListedTables) break;
      auto table = Wire::OpenTables::ReadOne(row);
      if (table.labelRead && !table.matchId.empty()) list.matches.push_back(std::move(table));
    }
  }
  return list.Write();
}

// Sits down at the table uid has opened, if there is one this player may join; otherwise opens a
// table for this player. Passing one's own id as uid skips the search and opens a table that names
// nobody.
Outcome<std::string> MatchManager::PlayWithFriend(const std::string& userId, int room, const std::string& uid,
                                                  bool rematch) {
  if (!IsValidRoom(room)) return WireError::BadInput("no such room");
  if (uid.empty() || uid.size() > 128) return WireError::BadInput("uid is missing");
  if (RunningMatchOf(userId)) return WireError::WrongState("already playing a match");
  const std::int64_t stake = _services.config.rooms[room].minEntrance;

  if (uid != userId) {
    // The table that player opened and this one may sit at.
    auto table = _friendTables.find(uid);
    if (table != _friendTables.end()) {
      auto it = _matches.find(table->second);
      if (it != _matches.end() && it->second->HasFreeSeat() && MayJoin(*it->second, userId)) {
        QuitWaiting(userId);
        // The chips are checked against the stake of the table found, which may be in another room
        // than the one asked for; the stake of the requested room counts only for a new table.
        auto player = PlayerWithChips(userId, it->second->Stake());
        if (!player) return player.error();
        if (!it->second->AddHuman(player.value())) return WireError::WrongState("the table is full");
        _matchOfUser[userId] = it->second->Id();
        return it->second->Id();
      }
    }
    if (!_services.accounts.Exists(uid)) return WireError::NotFound("no such player");
  }
  QuitWaiting(userId);
  auto player = PlayerWithChips(userId, stake);
  if (!player) return player.error();
  // The friend calls name no target score: 51, the client's usual one, when the server offers it.
  const auto& scores = _services.config.targetScores;
  const int target = std::find(scores.begin(), scores.end(), 51) != scores.end() ? 51 : scores.front();
  Match& match = Create(rematch ? MatchKind::Duello : MatchKind::Friend, room, stake, target);
  match.AddHuman(player.value());
  // A table opened naming someone else waits for that player (as well as for friends).
  if (uid != userId) match.invitedId = uid;
  _matchOfUser[userId] = match.Id();
  _friendTables[userId] = match.Id();
  return match.Id();
}

// Decides who may take a free seat without having been placed there. Seat 0 counts as the owner,
// and a block between owner and player outweighs an invitation or a friendship. Search and bot
// matches admit nobody this way, because FindCommon and StartBotMatch fill their seats.
bool MatchManager::MayJoin(const Match& match, const std::string& userId) {
  if (match.Seats().empty()) return false;
  const std::string& owner = match.Seats().front().userId;
  if (owner == userId || _friends.Blocked(owner, userId)) return false;
  switch (match.Kind()) {
    case MatchKind::Lobby: return true;
    case MatchKind::Friend:
      return match.invitedId == userId || _friends.AreFriends(owner, userId);
    case MatchKind::Duello: {
      auto last = _lastOpponent.find(owner);
      return match.invitedId == userId || (last != _lastOpponent.end() && last->second == userId) ||
             _friends.AreFriends(owner, userId);
    }
    case MatchKind::Search:
    case MatchKind::Bot: return false;
  }
  return false;
}

// Marks a seated player as joined, or first takes a free seat for someone MayJoin admits. The
// start is not triggered here: AfterJoin does that, after the answer has gone out.
Outcome<json> MatchManager::Join(const Presence& self, const std::string& matchId) {
  auto it = _matches.find(matchId);
  if (it == _matches.end()) return WireError::NotFound("match not found");
  Match& match = *it->second;
  if (match.GetState() == Match::State::Over) return WireError::NotFound("match is over");
  if (match.SeatOf(self.userId) < 0) {
    // Once the match is on its strand its seats are fixed, so an outsider is turned away before
    // any seat is tried.
    if (match.OnItsStrand()) return WireError::Forbidden("not a player of this match");
    if (!match.HasFreeSeat() || !MayJoin(match, self.userId)) return WireError::Forbidden("not a player of this match");
    if (RunningMatchOf(self.userId)) return WireError::WrongState("already playing a match");
    QuitWaiting(self.userId);
    auto player = PlayerWithChips(self.userId, match.Stake());
    if (!player) return player.error();
    // Quitting a waiting table may have ended this very match (a player's own table).
    if (match.GetState() != Match::State::Waiting || !match.AddHuman(player.value()))
      return WireError::WrongState("the table is full");
    _matchOfUser[self.userId] = matchId;
  }
  return match.Join(self);
}

// Handles the return of a seated player to a started match. False means it does not apply (unknown
// match, not on its strand, or no seat) and nothing was sent. True means the strand sends the
// answer itself.
bool MatchManager::JoinOnStrand(const Presence& self, const std::string& matchId, const std::optional<std::string>& cid) {
  auto it = _matches.find(matchId);
  if (it == _matches.end() || !it->second->OnItsStrand() || it->second->SeatOf(self.userId) < 0) return false;
  OnStrand(*it->second, [this, self, cid](Match& match) {
    // The match can end between the lobby's check above and the moment this work runs, so the
    // state is looked at again on the strand.
    if (match.GetState() == Match::State::Over) {
      const WireError gone = WireError::NotFound("match is over");
      _services.hub.SendToSession(self.sessionId,
                                  Wire::EnvelopeText(Protocol::kError, Wire::ErrorAnswer{gone.code, gone.message}.Write(), cid));
      return;
    }
    const json joined = match.Join(self);
    // The answer reaches the player before the state the join sends.
    if (cid) _services.hub.SendToSession(self.sessionId, Wire::EnvelopeText(Protocol::kMatch, joined, cid));
    match.AfterJoin(self.userId);
  });
  return true;
}

// Runs the work at once for a waiting match and posts it otherwise, so the work may run after this
// call returns. Callers capture ids and data by value for that reason.
void MatchManager::OnStrand(Match& match, std::function<void(Match&)> work) {
  // A waiting match is the lobby's; from its start on (and once over) it is its strand's.
  if (match.GetState() == Match::State::Waiting) {
    work(match);
    return;
  }
  // keep holds the match alive until the work has run. The work uses raw because Keep() gives null
  // for a match that no shared_ptr owns.
  match.Strands().Post(match.Strand(), [keep = match.Keep(), raw = &match, work = std::move(work)] { work(*raw); });
}

std::function<void(Match&)> MatchManager::OverHandler() {
  // A match over on its strand goes back to the lobby, which owns the indexes.
  return [this](Match& match) {
    // The indexes have no lock, so OnOver must not run on the match's strand. Holding keep makes
    // sure the match still exists when the lobby gets to it.
    _services.strands->PostLobby([this, keep = match.Keep(), raw = &match] { OnOver(*raw); });
  };
}

void MatchManager::AfterJoin(const std::string& userId, const std::string& matchId) {
  auto it = _matches.find(matchId);
  if (it == _matches.end()) return;
  Match& match = *it->second;
  if (match.GetState() != Match::State::Waiting) return;  // a return to a started match: JoinOnStrand
  match.AfterJoin(userId);
  // A changed state means this join completed the seats. The bot timer is then no longer needed,
  // and the players' tables stop being offered to PlayWithFriend.
  if (match.GetState() != Match::State::Waiting) {
    if (auto wait = _botWaits.find(matchId); wait != _botWaits.end()) {
      _services.scheduler.Cancel(wait->second);
      _botWaits.erase(wait);
    }
    for (const auto& seat : match.Seats()) _friendTables.erase(seat.userId);
  }
}

void MatchManager::Leave(const std::string& userId, const std::string& matchId) {
  auto it = _matches.find(matchId);
  if (it == _matches.end()) return;
  Match& match = *it->second;
  if (match.GetState() == Match::State::Waiting) Quit(match, userId);
  else OnStrand(match, [userId](Match& m) { m.Away(userId); });
}

void MatchManager::HandleData(const std::string& userId, const std::string& matchId, int opCode,
                              const std::string& data) {
  auto it = _matches.find(matchId);
  if (it == _matches.end()) return;
  Match& match = *it->second;
  if (match.SeatOf(userId) < 0) return;
  const bool waiting = match.GetState() == Match::State::Waiting;
  // Quit and leave differ once the match has started: a quit is then ignored, while a leave goes
  // on to the match on its strand. While it waits, both give up the seat.
  if (opCode == Protocol::OpCode::kQuit || (waiting && opCode == Protocol::OpCode::kLeave)) {
    if (!waiting) return;
    Quit(match, userId);
    // A match left before it started is over for the leaver: the client waits for opcode 4
    // (no winner, nothing was staked). A quit needs no answer.
    if (opCode == Protocol::OpCode::kLeave)
      _services.hub.PushToUser(userId, Protocol::kMatchData,
                               Wire::MatchState{matchId, Protocol::OpCode::kMatchOver, "{}", {}}.Write());
    return;
  }
  OnStrand(match, [userId, opCode, data](Match& m) { m.HandleData(userId, opCode, data); });
}

// Frees a seat in a waiting match and does nothing in any other state. Whether the player is the
// owner must be read before RemoveSeat, which can change who sits in front.
void MatchManager::Quit(Match& match, const std::string& userId) {
  if (match.GetState() != Match::State::Waiting || match.SeatOf(userId) < 0) return;
  const bool owner = match.Seats().front().userId == userId;
  match.RemoveSeat(userId);
  if (_matchOfUser.count(userId) && _matchOfUser[userId] == match.Id()) _matchOfUser.erase(userId);
  // A search has no owner to close it: as long as one human is left, it goes back into the queue
  // whichever of the two quit.
  if (match.Kind() == MatchKind::Search && !match.HumanIds().empty()) {
    // The other searcher keeps looking, with a fresh wait for a human.
    Requeue(match);
    return;
  }
  // A table without its owner, or without anybody, closes.
  if (owner || match.HumanIds().empty()) match.Cancel();
}

// Looks only at the match _matchOfUser names. A waiting seat is given up at once; in a started
// match the player keeps the seat and is marked away on the strand.
void MatchManager::Disconnected(const std::string& userId) {
  auto it = _matchOfUser.find(userId);
  if (it == _matchOfUser.end()) return;
  auto match = _matches.find(it->second);
  if (match == _matches.end()) return;
  if (match->second->GetState() == Match::State::Waiting) Quit(*match->second, userId);
  else OnStrand(*match->second, [userId](Match& m) { m.Away(userId); });
}

// Only a match that is starting or running counts. A waiting or finished match gives nullopt even
// while _matchOfUser still names it.
std::optional<std::string> MatchManager::RunningMatchOf(const std::string& userId) const {
  auto it = _matchOfUser.find(userId);
  if (it == _matchOfUser.end()) return std::nullopt;
  auto match = _matches.find(it->second);
  if (match == _matches.end() || !match->second->OnItsStrand()) return std::nullopt;
  return it->second;
}

const Match* MatchManager::Find(const std::string& matchId) const {
  auto it = _matches.find(matchId);
  return it == _matches.end() ? nullptr : it->second.get();
}

// An entry is erased only if it still names this match. The end of a match reaches the lobby as
// posted work, and by then a player may already be entered under a newer match, which must stay.
void MatchManager::Unindex(const Match& match) {
  for (const auto& seat : match.Seats()) {
    auto mine = _matchOfUser.find(seat.userId);
    if (mine != _matchOfUser.end() && mine->second == match.Id()) _matchOfUser.erase(mine);
    auto table = _friendTables.find(seat.userId);
    if (table != _friendTables.end() && table->second == match.Id()) _friendTables.erase(table);
  }
  if (auto wait = _botWaits.find(match.Id()); wait != _botWaits.end()) {
    _services.scheduler.Cancel(wait->second);
    _botWaits.erase(wait);
  }
  auto queue = _searches.find({match.Room(), match.Target()});
  if (queue != _searches.end()) {
    auto& ids = queue->second;
    ids.erase(std::remove(ids.begin(), ids.end(), match.Id()), ids.end());
  }
}

// Rebuilds saved matches after a restart, then refunds the unfinished ones that could not be
// rebuilt. A null only means all matches; otherwise both the resuming and the refunding are
// limited to the listed ids. Without a store nothing can be resumed, so everything goes to the
// refund.
MatchManager::Resumed MatchManager::ResumeSaved(const std::vector<std::string>* only) {
  Resumed counts;
  std::vector<std::string> resumed;
  if (!_services.store) {
    counts.refunded = _services.bank.RefundUnsettled({}, only);
    return counts;
  }
  for (const auto& [id, text] : _services.store->All()) {
    if (only && std::find(only->begin(), only->end(), id) == only->end()) continue;
    // Each match has its own try block, so one broken save does not keep the others from resuming.
    try {
      std::vector<std::string> staked = _services.bank.RunningStakes(id);
      if (staked.empty()) {
        // Settled or refunded already: the process stopped before the saved state went.
        _services.store->Remove(id);
        continue;
      }
      SavedMatch saved = SavedMatch::FromText(text);
      if (saved.id != id) throw std::invalid_argument("saved under another id");
      std::shared_ptr<Match> match =
          Match::Restore(_services, saved, OverHandler(), _nextStrand++ % _services.strands->Count());
      std::vector<std::string> humans = match->HumanIds();
      // Both lists are sorted because they may name the same players in a different order: seats
      // b, a and payers a, b match. Bots pay no stake and are not among the humans.
      std::sort(humans.begin(), humans.end());
      std::sort(staked.begin(), staked.end());
      if (humans != staked) throw std::invalid_argument("the seats are not the players who paid the stake");
      // All players are checked before the first one is entered, so a match rejected here leaves
      // no half-made entries in _matchOfUser.
      for (const auto& userId : humans)
        if (_matchOfUser.count(userId)) throw std::invalid_argument("a player is in another match");
      for (const auto& userId : humans) _matchOfUser[userId] = id;
      Match& ref = *match;
      List(match);
      _matches.emplace(id, std::move(match));
      if (auto* cluster = _services.hub.Cluster()) cluster->MatchPlaced(id);
      ref.Resume();
      resumed.push_back(id);
      ++counts.resumed;
    } catch (const std::exception& e) {
      // Refunded below with every other unfinished match.
      std::cerr << "match " << id << " cannot be resumed: " << e.what() << std::endl;
      _services.store->Remove(id);
    }
  }
  // The resumed ids are passed so that their stakes stay in play. A match that threw above is not
  // among them, which is how its players get their chips back.
  counts.refunded = _services.bank.RefundUnsettled(resumed, only);
  return counts;
}

// Runs on the lobby. The indexes are cleared at once, so the players are free to start something
// new, while the match object stays for one more turn.
void MatchManager::OnOver(Match& match) {
  Unindex(match);
  if (_services.store) {
    try {
      _services.store->Remove(match.Id());
    } catch (const std::exception& e) {
      // Left behind, it is dropped at the next start: the bank knows the match is settled.
      std::cerr << "clearing the saved match " << match.Id() << " failed: " << e.what() << std::endl;
    }
  }
  const auto& seats = match.Seats();
  // Only a match that had a game counts as played, so a table cancelled while waiting does not
  // change the last opponent. MayJoin reads this to let that opponent sit at a rematch table.
  if (seats.size() == 2 && match.Game()) {
    _lastOpponent[seats[0].userId] = seats[1].userId;
    _lastOpponent[seats[1].userId] = seats[0].userId;
  }
  // The match object may be on the call stack: it goes at the next turn of the lobby.
  const std::string id = match.Id();
  // The callback captures the id and not the match, since the reference may no longer be valid
  // once _matches lets go of it.
  _services.scheduler.After(0, [this, id] {
    Unlist(id);
    _matches.erase(id);
    if (auto* cluster = _services.hub.Cluster()) cluster->MatchGone(id);
  });
}

}  // namespace Server
