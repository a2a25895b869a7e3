/*
 * Runs one two-seat match from seating to settlement. Once both seats have joined, AfterJoin hands
 * the match to its strand; stakes are taken on the money lane and Started deals the game. Each
 * throw, sent by a player or made by the turn timer, goes through Apply, which stores it, tells
 * the players and sets the next timer. Finish closes the match first, settles on the money lane
 * and then returns to the strand to announce the result. _state decides at each step which calls
 * still count.
 */
#include "match/Match.h"
#include "MatchMessages.h"
#include "SocialNetworkMessages.h"

#include <algorithm>
#include <iostream>

#include "Protocol.h"
#include "ServerConfig.h"
#include "MatchStatePayloads.h"
#include "core/JsonFields.h"
#include "storage/AccountStore.h"
#include "storage/ChipBank.h"

namespace Server {

using nlohmann::json;

// Without shared strands the match falls back on its own _inline ones. Members are initialised in
// the order the class declares them, not the order written here, and these build on each other:
// _inline must come before _strands, then _strand, then _clock. The modulo brings any strand
// number into range: 7 with 4 strands gives 3.
Match::Match(MatchServices& services, std::string id, MatchKind kind, int room, std::int64_t stake, int target,
             std::function<void(Match&)> onOver, std::size_t strand)
    : _services(services),
      _inline(services.scheduler),
      _strands(services.strands ? *services.strands : static_cast<MatchStrands&>(_inline)),
      _strand(strand % _strands.Count()),
      _clock(_strands.Clock(_strand)),
      _id(std::move(id)),
      _kind(kind),
      _room(room),
      _stake(stake),
      _target(target),
      _onOver(std::move(onOver)) {}

// The timer callbacks hold a bare this, so none may be left pending once the match is gone.
Match::~Match() {
  CancelTimer(_turnTimer);
  for (auto& seat : _seats) CancelTimer(seat.forfeitTimer);
}

void Match::CancelTimer(Scheduler::TimerId& timer) {
  // A match that never started has no timer on its strand's clock, which the lobby must not touch.
  if (timer != 0) _clock.Cancel(timer);
  // Zero stands for "no timer" throughout; resetting it here makes a second cancel harmless and
  // lets Away start a new forfeit timer.
  timer = 0;
}

int Match::SeatOf(const std::string& userId) const {
  for (std::size_t i = 0; i < _seats.size(); ++i)
    if (_seats[i].userId == userId) return static_cast<int>(i);
  return -1;
}

std::vector<std::string> Match::HumanIds() const {
  std::vector<std::string> ids;
  for (const auto& seat : _seats)
    if (!seat.bot) ids.push_back(seat.userId);
  return ids;
}

bool Match::AddHuman(const Account& account) {
  // One user cannot take both seats: SeatOf finds players by id, so a duplicate would make the
  // second seat unreachable.
  if (!HasFreeSeat() || SeatOf(account.userId) >= 0) return false;
  Seat seat;
  seat.userId = account.userId;
  seat.name = account.Name();
  seat.pictureUrl = !account.avatarUrl.empty()      ? account.avatarUrl
                    : !account.facebookId.empty() ? _services.baseUrl + "/pictures/" +
                                                        Wire::SocialLargePicturePath(account.facebookId)
                                                  : std::string();
  _seats.push_back(std::move(seat));
  return true;
}

void Match::AddBot(BotProfile bot) {
  Seat seat;
  seat.userId = bot.userId;
  seat.name = bot.name;
  seat.pictureUrl = bot.pictureUrl;
  // A bot never calls Join, so it counts as joined from the start; otherwise AfterJoin would wait
  // for it for ever.
  seat.joined = seat.present = true;
  // Moved last, because the lines above still read from the profile.
  seat.bot = std::move(bot);
  _seats.push_back(std::move(seat));
}

void Match::RemoveSeat(const std::string& userId) {
  // Erasing shifts the later seats down, while the game and the timers refer to seats by index, so
  // the seats are fixed once the match leaves Waiting.
  if (_state != State::Waiting) return;
  const int index = SeatOf(userId);
  if (index < 0) return;
  CancelTimer(_seats[index].forfeitTimer);
  _seats.erase(_seats.begin() + index);
}

json Match::Join(const Presence& self) {
  const int index = SeatOf(self.userId);
  if (index >= 0) {
    Seat& seat = _seats[index];
    seat.joined = seat.present = true;
    CancelTimer(seat.forfeitTimer);
  }
  // The size starts at 1 for the caller and grows with each other human present, so it is 2 when
  // the opponent is there. A bot is left out of both the list and the count.
  Wire::Match joined{_id, 1, {}, self};
  for (const auto& seat : _seats) {
    if (seat.userId == self.userId || seat.bot || !seat.present) continue;
    auto presence = _services.hub.PresenceOfUser(seat.userId);
    joined.presences.push_back(presence ? *presence : Presence{seat.userId, "", seat.name, ""});
    ++joined.size;
  }
  return joined.Write();
}

// Expects Join to have marked the seat already. In a running match it sends the returning player
// the current table; otherwise it starts the match when the second of two seats has joined.
void Match::AfterJoin(const std::string& userId) {
  const int index = SeatOf(userId);
  if (index < 0) return;
  if (_state == State::Running) {
    Send(index, Protocol::OpCode::kMatchStart, StartMessage(index, true));
    return;
  }
  if (_state == State::Waiting && _seats.size() == 2 &&
      std::all_of(_seats.begin(), _seats.end(), [](const Seat& s) { return s.joined; })) {
    // The hand-over: from here on the match is its strand's.
    _state = State::Starting;
    _strands.Post(_strand, [this, keep = Keep()] { Start(); });
  }
}

void Match::Start() {
  // The stakes are taken on the money lane, so a slow database holds up no other match's throw.
  _strands.PostMoney(_strand, [this, keep = Keep(), players = HumanIds()] {
    bool staked = false;
    try {
      staked = _services.bank.TakeStakes(_id, players, _stake);
    } catch (const std::exception& e) {
      std::cerr << "stake of match " << _id << " failed: " << e.what() << std::endl;
    }
    // A failure in the bank leaves staked false, so it takes the same way as a balance that was
    // too low.
    _strands.Post(_strand, [this, keep, staked] { Started(staked); });
  });
}

void Match::Started(bool staked) {
  if (_state != State::Starting) return;
  if (!staked) {
    // A balance fell below the stake since the seat was taken: nobody plays, nobody pays.
    Cancel();
    return;
  }
  _state = State::Running;
  int firstSeat = static_cast<int>(_services.random() % 2);
  if (_services.config.botOpens)
    for (std::size_t i = 0; i < _seats.size(); ++i)
      if (_seats[i].bot) firstSeat = static_cast<int>(i);
  // Created before Persist and the start messages, which read the hands, the pile and the points
  // from it.
  _game = std::make_unique<Pisti::Game>(_target, _services.random(), firstSeat);
  Persist();
  for (std::size_t i = 0; i < _seats.size(); ++i)
    if (!_seats[i].bot) Send(static_cast<int>(i), Protocol::OpCode::kMatchStart, StartMessage(static_cast<int>(i), false));
  // Someone who dropped out before the match ran was only marked absent, as Away sets no timer
  // until then. Calling it again now starts the forfeit time.
  for (std::size_t i = 0; i < _seats.size(); ++i)
    if (!_seats[i].bot && !_seats[i].present) Away(_seats[i].userId);
  ScheduleTurn(GameTypeOf(_kind) == Wire::MatchStart::kNormal ? _services.config.startGrace : 0);
}

void Match::ScheduleTurn(double grace) {
  CancelTimer(_turnTimer);
  const int seat = _game->Turn();
  // For a human the grace is added, for a bot it is a minimum: with a turn time of 12, a bot delay
  // of 1 and a grace of 5, the human has 17 seconds and the bot throws after 5.
  const double delay = _seats[seat].bot ? std::max(_services.config.botDelay, grace) : _services.config.turnTime + grace;
  _turnTimer = _clock.After(delay, [this, seat] {
    _turnTimer = 0;
    AutoThrow(seat);
  });
}

void Match::AutoThrow(int seat) {
  // The timer was set for one seat's turn; if the match ended or the turn passed on, it must not
  // throw for anyone.
  if (_state != State::Running || _game->Turn() != seat) return;
  // Bots and idle humans are served alike: the same choice is made for both.
  const int card = Pisti::ChooseBotCard(*_game, seat);
  if (card > 0) Apply(seat, card);
}

void Match::HandleData(const std::string& userId, int opCode, const std::string& data) {
  const int seat = SeatOf(userId);
  if (seat < 0 || _seats[seat].bot) return;
  if (opCode == Protocol::OpCode::kLeave) {
    // Leaving a running match gives it to the other seat; with two seats, 1 - seat is the
    // opponent.
    if (_state == State::Running) Finish(1 - seat);
    return;
  }
  if (opCode != Protocol::OpCode::kThrow || _state != State::Running) return;

  std::optional<std::int64_t> card;
  if (auto thrown = Wire::Throw::Accept(data)) card = thrown->thrownCard;
  const bool inHand = card && std::find(_game->Hand(seat).begin(), _game->Hand(seat).end(), *card) != _game->Hand(seat).end();
  // Unreadable data leaves card empty and ends here too. The refusal carries the real hand and
  // whose turn it is, so that the client can put its table right.
  if (_game->Turn() != seat || !inHand) {
    Send(seat, Protocol::OpCode::kThrowRefused, Wire::ThrowRefused{_game->Hand(seat), _game->Turn() == seat}.Write());
    return;
  }
  // Narrowing to int loses nothing, since the value was just found in the hand.
  Apply(seat, static_cast<int>(*card));
}

// The one way a card reaches the game. The order of messages is fixed: the throw first, then what
// follows from it, be it new hands, the end of the match or a new round.
void Match::Apply(int seat, int card) {
  const Pisti::ThrowResult result = _game->Throw(seat, card);
  if (!result.accepted) return;
  // Kept before anyone hears of it; a finished match is settled at once instead.
  if (!result.matchOver) Persist();
  for (std::size_t r = 0; r < _seats.size(); ++r)
    if (!_seats[r].bot) Send(static_cast<int>(r), Protocol::OpCode::kThrowAccepted, ThrowMessage(static_cast<int>(r), result));

  if (result.handsDealt) {
    for (std::size_t r = 0; r < _seats.size(); ++r) {
      if (_seats[r].bot) continue;
      // Each player gets only their own cards; of the opponent's hand just the size is sent.
      Send(static_cast<int>(r), Protocol::OpCode::kNextHands,
           Wire::NextHands{_game->Hand(static_cast<int>(r)),
                           static_cast<int>(_game->Hand(1 - static_cast<int>(r)).size())}
               .Write());
    }
  }
  if (result.matchOver) {
    Finish(result.winnerSeat);
    // No turn timer is set after the last throw.
    return;
  }
  if (result.newRoundStarted) {
    for (std::size_t r = 0; r < _seats.size(); ++r) {
      if (_seats[r].bot) continue;
      const int me = static_cast<int>(r);
      Send(me, Protocol::OpCode::kNextRound,
           Wire::NextRound{_game->Turn() == me, static_cast<int>(_game->Hand(1 - me).size()),
                           _game->TotalCardCountForClient(), _game->Hand(me), _game->FirstPile(),
                           _game->Points(me), _game->Points(1 - me)}
               .Write());
    }
  }
  ScheduleTurn(result.newRoundStarted ? _services.config.roundGrace : 0);
}

void Match::Away(const std::string& userId) {
  const int seat = SeatOf(userId);
  if (seat < 0 || _seats[seat].bot) return;
  _seats[seat].present = false;
  // A timer already running is left alone, so repeated disconnects do not extend the time; only
  // Join clears it.
  if (_state != State::Running || _seats[seat].forfeitTimer != 0) return;
  _seats[seat].forfeitTimer = _clock.After(_services.config.forfeitTime, [this, seat] {
    _seats[seat].forfeitTimer = 0;
    Forfeit(seat);
  });
}

void Match::Forfeit(int seat) {
  // Checked again, as the player may be back. If both are away, the seat whose timer fires first
  // loses.
  if (_state == State::Running && !_seats[seat].present) Finish(1 - seat);
}

void Match::Finish(std::optional<int> winnerSeat) {
  if (_state == State::Over) return;
  const bool wasRunning = _state == State::Running;
  // Closed before the money lane is asked, so that a late throw, a timer or a second Finish during
  // the settlement finds the match over and cannot settle it twice.
  MarkOver();
  std::optional<std::string> winnerId;
  if (winnerSeat) winnerId = _seats[*winnerSeat].userId;
  // Settled on the money lane; the players hear of it, on the strand, once the chips moved.
  _strands.PostMoney(_strand, [this, keep = Keep(), wasRunning, winnerId, players = HumanIds()] {
    std::vector<ChipBank::Record> records;
    try {
      // Only a match that really ran moves chips; one called off before that just reads the
      // records, so that the players are shown where they stand.
      if (wasRunning) records = _services.bank.Settle(_id, players, winnerId, Prize());
      else
        for (const auto& id : players) records.push_back(_services.bank.ReadRecord(id));
    } catch (const std::exception& e) {
      std::cerr << "settlement of match " << _id << " failed: " << e.what() << std::endl;
    }
    _strands.Post(_strand, [this, keep, winnerId, records = std::move(records)] {
      // If the settlement failed, the records may be empty: the players still hear that the match
      // is over, but get no new record. _onOver comes after the messages.
      Announce(winnerId, records);
      _onOver(*this);
    });
  });
}

void Match::Announce(const std::optional<std::string>& winnerId, const std::vector<ChipBank::Record>& records) {
  for (std::size_t r = 0; r < _seats.size(); ++r) {
    if (_seats[r].bot) continue;
    const int me = static_cast<int>(r);
    Wire::MatchOver over;
    over.winner = winnerId;
    // A match called off before the deal has no game, so the points keep their defaults.
    if (_game) {
      over.myPoints = _game->Points(me);
      over.opponentPoints = _game->Points(1 - me);
    }
    Send(me, Protocol::OpCode::kMatchOver, over.Write());
    for (const auto& record : records) {
      if (record.userId != _seats[r].userId) continue;
      Send(me, Protocol::OpCode::kRecordChanged,
           Wire::RecordChanged{record.chips, record.wins, record.lost, record.total}.Write());
    }
  }
}

void Match::Cancel() {
  if (_state == State::Over) return;
  if ((_state == State::Waiting || _state == State::Starting) && _seats.size() == 2 &&
      std::all_of(_seats.begin(), _seats.end(), [](const Seat& s) { return s.joined; })) {
    // Both sat down and the stake failed: tell them the match is off (no winner, record unchanged).
    Finish(std::nullopt);
    return;
  }
  // No message goes out on this path, and _onOver is called directly, without a trip through the
  // money lane.
  MarkOver();
  _onOver(*this);
}

void Match::MarkOver() {
  _state = State::Over;
  CancelTimer(_turnTimer);
  for (auto& seat : _seats) CancelTimer(seat.forfeitTimer);
}

void Match::Send(int seat, int opCode, const json& data) const {
  // The payload travels as text inside the envelope, so it is dumped first and then wrapped.
  _services.hub.PushToUser(_seats[seat].userId, Protocol::kMatchData,
                           Wire::MatchState{_id, opCode, JsonFields::Dump(data), {}}.Write());
}

std::int64_t Match::ChipsOf(int seat) const {
  if (_seats[seat].bot) return _seats[seat].bot->chips;
  return _services.bank.Balance(_seats[seat].userId);
}

json Match::StartMessage(int me, bool reconnect) const {
  const int other = 1 - me;
  const Seat& mine = _seats[me];
  const Seat& theirs = _seats[other];
  Wire::MatchStart start;
  start.isYourTurn = _game->Turn() == me;
  start.opponentCardCount = static_cast<int>(_game->Hand(other).size());
  start.isReconnect = reconnect;
  start.myPoints = _game->Points(me);
  start.opponentPoints = _game->Points(other);
  start.gamePoint = _target;
  start.opponentChips = ChipsOf(other);
  start.myChips = ChipsOf(me);
  start.opponentName = theirs.name;
  start.myName = mine.name;
  start.gameType = GameTypeOf(_kind);
  start.opponentId = theirs.userId;
  start.gamePrize = _stake;
  start.myProfileUrl = mine.pictureUrl;
  start.opponentProfileUrl = theirs.pictureUrl;
  start.matchId = _id;
  start.totalCardCount = _game->TotalCardCountForClient();
  // Rooms count from 0 here and tables from 1 on the wire: room 0 is table 1.
  start.tableId = _room + 1;
  start.yourTotalCard = _game->CapturedCount(me);
  start.opponentTotalCard = _game->CapturedCount(other);
  start.playerHand = _game->Hand(me);
  // A returning player needs the pile as it lies now; at the start it is the opening pile.
  start.firstPile = reconnect ? _game->Pile() : _game->FirstPile();
  if (theirs.bot)
    start.bot = Wire::BotOpponent{theirs.bot->name, theirs.bot->chips, theirs.bot->wins, theirs.bot->lost,
                                  theirs.bot->total};
  return start.Write();
}

json Match::ThrowMessage(int receiver, const Pisti::ThrowResult& result) const {
  const std::string& thrower = _seats[result.seat].userId;
  Wire::ThrowAccepted thrown;
  thrown.thrownUser = thrower;
  thrown.thrownCard = result.card;
  // Points are told from the thrower's side, captured counts from the receiver's. When seat 1
  // throws, both players get points[1] as playerPoint, but seat 0 gets capturedCounts[0] as its
  // own total and seat 1 gets capturedCounts[1].
  thrown.playerPoint = result.points[result.seat];
  thrown.otherPoint = result.points[1 - result.seat];
  thrown.yourTotalCard = result.capturedCounts[receiver];
  thrown.opponentTotalCard = result.capturedCounts[1 - receiver];
  thrown.thrownCardPoint = result.earned;
  if (result.pisti) thrown.whosePisti = thrower;
  if (result.collect) thrown.whoseCollect = thrower;
  return thrown.Write();
}

}  // namespace Server
