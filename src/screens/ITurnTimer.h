#pragma once
// One turn timer of the table (TimerManager) as the screen flow drives it each frame.
class ITurnTimer {
 public:
  virtual ~ITurnTimer() = default;
  // The seconds left to show, 10 down to 0.
  virtual void SetTime(int value) = 0;
  // The timer object is shown exactly while its timer runs.
  virtual void SetShown(bool shown) = 0;
};
