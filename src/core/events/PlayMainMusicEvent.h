#pragma once
// Start or stop the lobby music.

namespace Events {

class PlayMainMusicEvent {
 public:
  explicit PlayMainMusicEvent(bool isStop) : _isStop(isStop) {}

  bool IsStop() const { return _isStop; }

 private:
  bool _isStop;
};

}  // namespace Events
