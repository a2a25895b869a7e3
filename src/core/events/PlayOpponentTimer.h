#pragma once
// Run or stop the opponent's turn timer.

class PlayOpponentTimer {
 public:
  explicit PlayOpponentTimer(bool isPlay) : _isPlay(isPlay) {}

  bool IsPlay() const { return _isPlay; }

 private:
  bool _isPlay;
};
