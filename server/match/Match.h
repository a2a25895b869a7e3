#pragma once
// One Pişti match on the server: its two seats, the rules engine, the timers (bot moves, the
// turn time, the forfeit of a player who stays away) and every match-state message it sends.
// Lives on the lobby while it waits for its players and on its own strand from the start on
// (MatchStrands): the lobby reads its state and seats, and hands it over by posting its start.
// Knows nothing of sockets beyond PeerHub.
#include <nlohmann/json.hpp>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/Scheduler.h"
#include "match/BotProfile.h"
#include "match/MatchKind.h"
#include "match/MatchServices.h"
#include "match/MatchStrands.h"
#include "match/SavedMatch.h"
#include "net/PeerHub.h"
#include "pisti/PistiGame.h"
#include "storage/Account.h"
#include "storage/ChipBank.h"

namespace Server {

class Match : public std::enable_shared_from_this<Match> {
 public:
  // Starting: every seat joined and the start is posted to the match's strand (the stakes are
  // being taken); from then on only that strand changes the match.
  enum class State { Waiting, Starting, Running, Over };
  struct Seat {
    std::string userId;
    std::string name;
    std::string pictureUrl;
    std::optional<BotProfile> bot;
    bool joined = false;     // sent match_join (a bot counts as joined)
    bool present = false;    // joined and not disconnected since
    Scheduler::TimerId forfeitTimer = 0;
  };

  Match(MatchServices& services, std::string id, MatchKind kind, int room, std::int64_t stake, int target,
        std::function<void(Match&)> onOver, std::size_t strand = 0);
  ~Match();
  Match(const Match&) = delete;
  Match& operator=(const Match&) = delete;

  const std::string& Id() const { return _id; }
  MatchKind Kind() const { return _kind; }
  int Room() const { return _room; }
  std::int64_t Stake() const { return _stake; }
  std::int64_t Prize() const { return _stake * 2; }
  int Target() const { return _target; }
  State GetState() const { return _state.load(); }
  // Starting or Running: the match is its strand's.
  bool OnItsStrand() const { return _state == State::Starting || _state == State::Running; }
  std::size_t Strand() const { return _strand; }
  MatchStrands& Strands() { return _strands; }
  // The owner that keeps the match alive while work for it waits on a strand; null for a match
  // not owned by a shared_ptr (work then runs at once, on the caller's thread).
  std::shared_ptr<Match> Keep() { return weak_from_this().lock(); }
  const std::vector<Seat>& Seats() const { return _seats; }
  int SeatOf(const std::string& userId) const;
  bool HasFreeSeat() const { return _state == State::Waiting && _seats.size() < 2; }
  std::vector<std::string> HumanIds() const;
  // The one the table waits for besides friends (a friend table opened for a named player).
  std::string invitedId;
  const Pisti::Game* Game() const { return _game.get(); }

  // Seats are taken before the players join; only while waiting.
  bool AddHuman(const Account& account);
  void AddBot(BotProfile bot);
  void RemoveSeat(const std::string& userId);

  // The "match" answer body for a seated player; marks the seat joined and present.
  nlohmann::json Join(const Presence& self);
  // After the answer went out: starts the match once every seat joined (on the lobby: the start
  // is posted to the match's strand), or resends the state to a player who comes back to a
  // running match (on its strand).
  void AfterJoin(const std::string& userId);
  // Opcodes 3 (throw) and 4 (leave) from a seated player.
  void HandleData(const std::string& userId, int opCode, const std::string& data);
  // The player's last socket closed, or it left the match room: the forfeit clock runs.
  void Away(const std::string& userId);
  // Ends a match that never started; nobody pays anything.
  void Cancel();

  // The durable form of a running match (MatchStore keeps it after every change).
  SavedMatch Saved() const;
  // A running match rebuilt from its saved form after a restart of the server. Throws
  // std::exception on a saved form that does not hold together; starts no timer.
  static std::unique_ptr<Match> Restore(MatchServices& services, const SavedMatch& saved,
                                        std::function<void(Match&)> onOver, std::size_t strand = 0);
  // Starts the clocks of a restored match: every player is away until they join again, so the
  // forfeit window and the turn timer start afresh, as for a player whose socket closed.
  void Resume();

 private:
  void Start();
  // On the strand, once the money lane answered: plays, or calls the match off.
  void Started(bool staked);
  // On the strand, once the money lane settled: tells the players.
  void Announce(const std::optional<std::string>& winnerId, const std::vector<ChipBank::Record>& records);
  void CancelTimer(Scheduler::TimerId& timer);
  void ScheduleTurn(double grace);
  void AutoThrow(int seat);
  void Apply(int seat, int card);
  void Finish(std::optional<int> winnerSeat);
  void Forfeit(int seat);
  void Send(int seat, int opCode, const nlohmann::json& data) const;
  nlohmann::json StartMessage(int seat, bool reconnect) const;
  nlohmann::json ThrowMessage(int receiver, const Pisti::ThrowResult& result) const;
  std::int64_t ChipsOf(int seat) const;
  void MarkOver();
  void Persist() const;

  MatchServices& _services;
  InlineStrands _inline;
  MatchStrands& _strands;
  std::size_t _strand;
  Scheduler& _clock;
  std::string _id;
  MatchKind _kind;
  int _room;
  std::int64_t _stake;
  int _target;
  std::function<void(Match&)> _onOver;
  std::atomic<State> _state = State::Waiting;
  std::vector<Seat> _seats;
  std::unique_ptr<Pisti::Game> _game;
  Scheduler::TimerId _turnTimer = 0;
};

}  // namespace Server
