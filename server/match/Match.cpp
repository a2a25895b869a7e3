#include "match/Match.h"

#include <algorithm>
#include <iostream>

#include "Protocol.h"
#include "ServerConfig.h"
#include "core/JsonFields.h"
#include "storage/AccountStore.h"
#include "storage/ChipBank.h"

namespace Server {

using nlohmann::json;

Match::Match(MatchServices& services, std::string id, MatchKind kind, int room, std::int64_t stake, int target,
             std::function<void(Match&)> onOver)
    : _services(services),
      _id(std::move(id)),
      _kind(kind),
      _room(room),
      _stake(stake),
      _target(target),
      _onOver(std::move(onOver)) {}

Match::~Match() {
  _services.scheduler.Cancel(_turnTimer);
  for (auto& seat : _seats) _services.scheduler.Cancel(seat.forfeitTimer);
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
  if (!HasFreeSeat() || SeatOf(account.userId) >= 0) return false;
  Seat seat;
  seat.userId = account.userId;
  seat.name = account.Name();
  seat.pictureUrl = !account.avatarUrl.empty()      ? account.avatarUrl
                    : !account.facebookId.empty() ? _services.baseUrl + "/pictures/" + account.facebookId +
                                                        "/picture?type=large"
                                                  : std::string();
  _seats.push_back(std::move(seat));
  return true;
}

void Match::AddBot(BotProfile bot) {
  Seat seat;
  seat.userId = bot.userId;
  seat.name = bot.name;
  seat.pictureUrl = bot.pictureUrl;
  seat.joined = seat.present = true;
  seat.bot = std::move(bot);
  _seats.push_back(std::move(seat));
}

void Match::RemoveSeat(const std::string& userId) {
  if (_state != State::Waiting) return;
  const int index = SeatOf(userId);
  if (index < 0) return;
  _services.scheduler.Cancel(_seats[index].forfeitTimer);
  _seats.erase(_seats.begin() + index);
}

json Match::Join(const Presence& self) {
  const int index = SeatOf(self.userId);
  if (index >= 0) {
    Seat& seat = _seats[index];
    seat.joined = seat.present = true;
    _services.scheduler.Cancel(seat.forfeitTimer);
    seat.forfeitTimer = 0;
  }
  json presences = json::array();
  int size = 1;
  for (const auto& seat : _seats) {
    if (seat.userId == self.userId || seat.bot || !seat.present) continue;
    auto presence = _services.hub.PresenceOfUser(seat.userId);
    presences.push_back(presence ? presence->ToJson() : Presence{seat.userId, "", seat.name, ""}.ToJson());
    ++size;
  }
  return {{"match_id", _id}, {"size", size}, {"presences", presences}, {"self", self.ToJson()}};
}

void Match::AfterJoin(const std::string& userId) {
  const int index = SeatOf(userId);
  if (index < 0) return;
  if (_state == State::Running) {
    Send(index, Protocol::OpCode::kMatchStart, StartMessage(index, true));
    return;
  }
  if (_state == State::Waiting && _seats.size() == 2 &&
      std::all_of(_seats.begin(), _seats.end(), [](const Seat& s) { return s.joined; }))
    Start();
}

void Match::Start() {
  bool staked = false;
  try {
    staked = _services.bank.TakeStakes(_id, HumanIds(), _stake);
  } catch (const std::exception& e) {
    std::cerr << "stake of match " << _id << " failed: " << e.what() << std::endl;
  }
  if (!staked) {
    // A balance fell below the stake since the seat was taken: nobody plays, nobody pays.
    Cancel();
    return;
  }
  _state = State::Running;
  const int firstSeat = static_cast<int>(_services.random() % 2);
  _game = std::make_unique<Pisti::Game>(_target, _services.random(), firstSeat);
  Persist();
  for (std::size_t i = 0; i < _seats.size(); ++i)
    if (!_seats[i].bot) Send(static_cast<int>(i), Protocol::OpCode::kMatchStart, StartMessage(static_cast<int>(i), false));
  for (std::size_t i = 0; i < _seats.size(); ++i)
    if (!_seats[i].bot && !_seats[i].present) Away(_seats[i].userId);
  ScheduleTurn(GameTypeOf(_kind) == "normal" ? _services.config.startGrace : 0);
}

void Match::ScheduleTurn(double grace) {
  _services.scheduler.Cancel(_turnTimer);
  const int seat = _game->Turn();
  const double delay = _seats[seat].bot ? std::max(_services.config.botDelay, grace) : _services.config.turnTime + grace;
  _turnTimer = _services.scheduler.After(delay, [this, seat] {
    _turnTimer = 0;
    AutoThrow(seat);
  });
}

void Match::AutoThrow(int seat) {
  if (_state != State::Running || _game->Turn() != seat) return;
  const int card = Pisti::ChooseBotCard(*_game, seat);
  if (card > 0) Apply(seat, card);
}

void Match::HandleData(const std::string& userId, int opCode, const std::string& data) {
  const int seat = SeatOf(userId);
  if (seat < 0 || _seats[seat].bot) return;
  if (opCode == Protocol::OpCode::kLeave) {
    if (_state == State::Running) Finish(1 - seat);
    return;
  }
  if (opCode != Protocol::OpCode::kThrow || _state != State::Running) return;

  std::optional<std::int64_t> card;
  if (auto payload = JsonFields::ParseObject(data)) card = JsonFields::Integer(*payload, "thrown_card");
  const bool inHand = card && std::find(_game->Hand(seat).begin(), _game->Hand(seat).end(), *card) != _game->Hand(seat).end();
  if (_game->Turn() != seat || !inHand) {
    Send(seat, Protocol::OpCode::kThrowRefused,
         {{"correct_hand", _game->Hand(seat)}, {"is_your_turn", _game->Turn() == seat}});
    return;
  }
  Apply(seat, static_cast<int>(*card));
}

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
      Send(static_cast<int>(r), Protocol::OpCode::kNextHands,
           {{"player_hand", _game->Hand(static_cast<int>(r))},
            {"opponent_card_count", _game->Hand(1 - static_cast<int>(r)).size()}});
    }
  }
  if (result.matchOver) {
    Finish(result.winnerSeat);
    return;
  }
  if (result.newRoundStarted) {
    for (std::size_t r = 0; r < _seats.size(); ++r) {
      if (_seats[r].bot) continue;
      const int me = static_cast<int>(r);
      Send(me, Protocol::OpCode::kNextRound,
           {{"is_your_turn", _game->Turn() == me},
            {"opponent_card_count", _game->Hand(1 - me).size()},
            {"total_card_count", _game->TotalCardCountForClient()},
            {"player_hand", _game->Hand(me)},
            {"first_pile", _game->FirstPile()},
            {"my_points", _game->Points(me)},
            {"opponent_points", _game->Points(1 - me)}});
    }
  }
  ScheduleTurn(result.newRoundStarted ? _services.config.roundGrace : 0);
}

void Match::Away(const std::string& userId) {
  const int seat = SeatOf(userId);
  if (seat < 0 || _seats[seat].bot) return;
  _seats[seat].present = false;
  if (_state != State::Running || _seats[seat].forfeitTimer != 0) return;
  _seats[seat].forfeitTimer = _services.scheduler.After(_services.config.forfeitTime, [this, seat] {
    _seats[seat].forfeitTimer = 0;
    Forfeit(seat);
  });
}

void Match::Forfeit(int seat) {
  if (_state == State::Running && !_seats[seat].present) Finish(1 - seat);
}

void Match::Finish(std::optional<int> winnerSeat) {
  if (_state == State::Over) return;
  const bool wasRunning = _state == State::Running;
  MarkOver();
  std::optional<std::string> winnerId;
  if (winnerSeat) winnerId = _seats[*winnerSeat].userId;
  std::vector<ChipBank::Record> records;
  try {
    if (wasRunning) records = _services.bank.Settle(_id, HumanIds(), winnerId, Prize());
    else
      for (const auto& id : HumanIds()) records.push_back(_services.bank.ReadRecord(id));
  } catch (const std::exception& e) {
    std::cerr << "settlement of match " << _id << " failed: " << e.what() << std::endl;
  }
  for (std::size_t r = 0; r < _seats.size(); ++r) {
    if (_seats[r].bot) continue;
    const int me = static_cast<int>(r);
    json over = json::object();
    if (winnerId) over["winner"] = *winnerId;
    if (_game) {
      over["my_points"] = _game->Points(me);
      over["opponent_points"] = _game->Points(1 - me);
    }
    Send(me, Protocol::OpCode::kMatchOver, over);
    for (const auto& record : records) {
      if (record.userId != _seats[r].userId) continue;
      Send(me, Protocol::OpCode::kRecordChanged,
           {{"chip", record.chips}, {"wins", record.wins}, {"lost", record.lost}, {"total", record.total}});
    }
  }
  _onOver(*this);
}

void Match::Cancel() {
  if (_state == State::Over) return;
  if (_state == State::Waiting && _seats.size() == 2 &&
      std::all_of(_seats.begin(), _seats.end(), [](const Seat& s) { return s.joined; })) {
    // Both sat down and the stake failed: tell them the match is off (no winner, record unchanged).
    Finish(std::nullopt);
    return;
  }
  MarkOver();
  _onOver(*this);
}

void Match::MarkOver() {
  _state = State::Over;
  _services.scheduler.Cancel(_turnTimer);
  _turnTimer = 0;
  for (auto& seat : _seats) {
    _services.scheduler.Cancel(seat.forfeitTimer);
    seat.forfeitTimer = 0;
  }
}

void Match::Send(int seat, int opCode, const json& data) const {
  _services.hub.PushToUser(_seats[seat].userId, Protocol::kMatchData,
                           {{"match_id", _id}, {"op_code", opCode}, {"data", JsonFields::Dump(data)}});
}

std::int64_t Match::ChipsOf(int seat) const {
  if (_seats[seat].bot) return _seats[seat].bot->chips;
  return _services.bank.Balance(_seats[seat].userId);
}

json Match::StartMessage(int me, bool reconnect) const {
  const int other = 1 - me;
  const Seat& mine = _seats[me];
  const Seat& theirs = _seats[other];
  json start = {{"is_your_turn", _game->Turn() == me},
                {"opponent_card_count", _game->Hand(other).size()},
                {"is_reconnect", reconnect},
                {"my_points", _game->Points(me)},
                {"opponent_points", _game->Points(other)},
                {"game_point", _target},
                {"opponent_chips", ChipsOf(other)},
                {"my_chips", ChipsOf(me)},
                {"opponent_name", theirs.name},
                {"my_name", mine.name},
                {"game_type", GameTypeOf(_kind)},
                {"opponent_id", theirs.userId},
                {"game_prize", _stake},
                {"my_profile_url", mine.pictureUrl},
                {"opponent_profile_url", theirs.pictureUrl},
                {"match_id", _id},
                {"total_card_count", _game->TotalCardCountForClient()},
                {"table_id", _room + 1},
                {"your_total_card", _game->CapturedCount(me)},
                {"opponent_total_card", _game->CapturedCount(other)},
                {"player_hand", _game->Hand(me)},
                {"first_pile", reconnect ? _game->Pile() : _game->FirstPile()}};
  if (theirs.bot) {
    start["bot_name"] = theirs.bot->name;
    start["bot_chip"] = theirs.bot->chips;
    start["bot_win_count"] = theirs.bot->wins;
    start["bot_lose_count"] = theirs.bot->lost;
    start["bot_total_count"] = theirs.bot->total;
  }
  return start;
}

json Match::ThrowMessage(int receiver, const Pisti::ThrowResult& result) const {
  const std::string& thrower = _seats[result.seat].userId;
  json thrown = {{"thrown_user", thrower},
                 {"thrown_card", result.card},
                 {"player_point", result.points[result.seat]},
                 {"other_point", result.points[1 - result.seat]},
                 {"your_total_card", result.capturedCounts[receiver]},
                 {"opponent_total_card", result.capturedCounts[1 - receiver]},
                 {"thrown_card_point", result.earned}};
  if (result.pisti) thrown["whose_pisti"] = thrower;
  if (result.collect) thrown["whose_collect"] = thrower;
  return thrown;
}

}  // namespace Server
