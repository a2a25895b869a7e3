// Match's durable side: its saved form, and a match rebuilt from one after a restart.
#include <iostream>
#include <stdexcept>

#include "match/Match.h"
#include "storage/MatchStore.h"

namespace Server {

// The joined and present flags of the seats are not carried, so Restore has to set them anew.
// Without a game yet, the default game state goes out.
SavedMatch Match::Saved() const {
  SavedMatch saved;
  saved.id = _id;
  saved.kind = _kind;
  saved.room = _room;
  saved.stake = _stake;
  saved.target = _target;
  for (const auto& seat : _seats) saved.seats.push_back({seat.userId, seat.name, seat.pictureUrl, seat.bot});
  if (_game) saved.game = _game->Save();
  return saved;
}

// Does nothing without a store. A failed save is logged and swallowed, so the match plays on.
void Match::Persist() const {
  if (!_services.store) return;
  try {
    _services.store->Save(_id, Saved().ToText());
  } catch (const std::exception& e) {
    std::cerr << "saving match " << _id << " failed: " << e.what() << std::endl;
  }
}

std::unique_ptr<Match> Match::Restore(MatchServices& services, const SavedMatch& saved,
                                      std::function<void(Match&)> onOver, std::size_t strand) {
  if (saved.seats.size() != 2) throw std::invalid_argument("a match has two seats");
  // The target is held twice, by the table and by the game state: a table to 101 with a game to
  // 151 is refused.
  if (saved.game.targetScore != saved.target) throw std::invalid_argument("the game plays to another target");
  auto match = std::make_unique<Match>(services, saved.id, saved.kind, saved.room, saved.stake, saved.target,
                                       std::move(onOver), strand);
  match->_game = std::make_unique<Pisti::Game>(saved.game);
  for (const auto& s : saved.seats) {
    Seat seat;
    seat.userId = s.userId;
    seat.name = s.name;
    seat.pictureUrl = s.pictureUrl;
    seat.bot = s.bot;
    seat.joined = true;
    // A bot has no socket to come back with, so it is present at once; a player counts as absent
    // until joining again.
    seat.present = seat.bot.has_value();
    match->_seats.push_back(std::move(seat));
  }
  match->_state = State::Running;
  return match;
}

// To be called after Restore, which sets the state to Running but schedules no turn itself.
void Match::Resume() {
  if (_state != State::Running) return;
  for (const auto& seat : _seats)
    if (!seat.bot) Away(seat.userId);
  ScheduleTurn(0);
}

}  // namespace Server
