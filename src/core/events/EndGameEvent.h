#pragma once
// The end of a match as the player sees it: no winner is a draw, the player's own id a win, any
// other id a loss.
#include <string>
#include <string_view>
#include <utility>

class EndGameEvent {
 public:
  enum EndState : int { DRAW = 0, WIN = 1, LOSE = 2 };

  // An empty winner id counts as no winner (the key was absent or null).
  EndGameEvent(std::string winnerId, std::string_view myUserId)
      : _winnerId(std::move(winnerId)), _state(_winnerId.empty() ? DRAW : (_winnerId == myUserId ? WIN : LOSE)) {}

  const std::string& WinnerId() const { return _winnerId; }
  EndState State() const { return _state; }
  bool amILost() const { return _state == LOSE; }
  bool isDraw() const { return _state == DRAW; }

 private:
  std::string _winnerId;
  EndState _state;
};
