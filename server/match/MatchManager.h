#pragma once
// Every match of the server and how players get into one: the search that pairs two players of
// the same room and target (or hands a lone searcher a bot), open tables of the lobby, friend
// tables and rematches, joins and reconnections, leaving and quitting. On the lobby strand
// only; a match that started plays on its own strand (MatchStrands), where the lobby posts what
// its players send.
#include <nlohmann/json.hpp>

#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>

#include "core/Outcome.h"
#include "match/Match.h"
#include "match/MatchServices.h"

namespace Server {

class FriendStore;

class MatchManager {
 public:
  MatchManager(MatchServices services, FriendStore& friends);
  ~MatchManager();

  // RPCs; each answers the match id to join.
  Outcome<std::string> FindCommon(const std::string& userId, int room, int target);
  Outcome<std::string> CreateTable(const std::string& userId, int room, std::int64_t bet, int target);
  Outcome<std::string> PlayWithFriend(const std::string& userId, int room, const std::string& uid, bool rematch);
  // The open tables of a room that the player may join, for "list_match".
  nlohmann::json ListTables(const std::string& userId, int room);

  // Socket messages.
  Outcome<nlohmann::json> Join(const Presence& self, const std::string& matchId);
  // A seated player joining a match that started: the join is served on the match's strand,
  // which sends the answer (with `cid`) to the socket itself. False: not such a join (Join
  // serves it).
  bool JoinOnStrand(const Presence& self, const std::string& matchId, const std::optional<std::string>& cid);
  void AfterJoin(const std::string& userId, const std::string& matchId);
  void Leave(const std::string& userId, const std::string& matchId);
  void HandleData(const std::string& userId, const std::string& matchId, int opCode, const std::string& data);
  // From any thread (a socket's network thread): a throw for a match that started goes straight
  // to the match's strand, which calls `done` after it. False: no such match on a strand (the
  // lobby serves the frame as any other).
  bool ThrowOnStrand(const std::string& userId, const std::string& matchId, std::string data,
                     std::function<void()> done);
  // The player's last socket closed.
  void Disconnected(const std::string& userId);

  // The running match of a player (for the login data), if any.
  std::optional<std::string> RunningMatchOf(const std::string& userId) const;
  const Match* Find(const std::string& matchId) const;
  std::size_t MatchCount() const { return _matches.size(); }
  MatchStrands& Strands() { return *_services.strands; }
  // Drops every match at shutdown without ending it: the running ones are saved and resume at
  // the next start (ResumeSaved).
  void Shutdown();
  // At start: the running matches of the last run play on, their players away until they join
  // again. A match whose saved state cannot be read, or with none, has its stakes refunded; a
  // saved state of a match settled already is dropped.
  struct Resumed {
    int resumed = 0;
    int refunded = 0;
  };
  // `only`: just these matches (a cluster node taking over a dead node's), refunding those of
  // them that cannot resume; none: every saved match and every unsettled stake.
  Resumed ResumeSaved(const std::vector<std::string>* only = nullptr);

 private:
  Match& Create(MatchKind kind, int room, std::int64_t stake, int target);
  Outcome<Account> PlayerWithChips(const std::string& userId, std::int64_t stake);
  bool IsValidRoom(int room) const;
  bool IsValidTarget(int target) const;
  // Takes the player out of any waiting match (a new search or table replaces the old one).
  void QuitWaiting(const std::string& userId);
  void Quit(Match& match, const std::string& userId);
  void Requeue(Match& match);
  void BotWaitOver(const std::string& matchId);
  void StartBotMatch(const std::string& userId, int room, std::int64_t stake, int target,
                     const std::string& searchMatchId);
  bool MayJoin(const Match& match, const std::string& userId);
  void OnOver(Match& match);
  void Unindex(const Match& match);
  // What a match calls when it is over: the lobby's OnOver, posted there.
  std::function<void(Match&)> OverHandler();

  // Posts `work` for the match to its strand (at once, while it waits on the lobby).
  void OnStrand(Match& match, std::function<void(Match&)> work);

  MatchServices _services;
  std::unique_ptr<InlineStrands> _inline;  // when no strands were given
  FriendStore& _friends;
  std::size_t _nextStrand = 0;
  std::unordered_map<std::string, std::shared_ptr<Match>> _matches;
  // The matches by id for other threads (ThrowOnStrand); kept beside _matches under its lock.
  std::mutex _directoryMutex;
  std::unordered_map<std::string, std::weak_ptr<Match>> _directory;
  void List(const std::shared_ptr<Match>& match);
  void Unlist(const std::string& matchId);
  std::unordered_map<std::string, std::string> _matchOfUser;       // the one live match of each player
  std::map<std::pair<int, int>, std::deque<std::string>> _searches;  // (room, target) → waiting searches
  std::unordered_map<std::string, Scheduler::TimerId> _botWaits;   // search match → its bot timer
  std::unordered_map<std::string, std::string> _friendTables;      // owner → waiting friend table
  std::unordered_map<std::string, std::string> _lastOpponent;      // player → opponent of the last match
};

}  // namespace Server
