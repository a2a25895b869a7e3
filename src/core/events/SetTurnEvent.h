#pragma once
// Whose turn it is once a capture animation ends.

class SetTurnEvent {
 public:
  explicit SetTurnEvent(bool isMyTurn) : _isMyTurn(isMyTurn) {}

  bool IsMyTurn() const { return _isMyTurn; }

 private:
  bool _isMyTurn;
};
