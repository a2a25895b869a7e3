#pragma once
// Run or stop the player's turn timer.

class PlayMyTimer {
 public:
  explicit PlayMyTimer(bool isPlay) : _isPlay(isPlay) {}

  bool IsPlay() const { return _isPlay; }

 private:
  bool _isPlay;
};
