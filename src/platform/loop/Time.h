#pragma once
// The virtual clock every wait, tween and timer reads. The main loop advances it once a frame;
// tests advance it as fast as they like, so a 10-second turn takes microseconds.

class Time {
 public:
  // Scaled game time since the loop started, in seconds.
  static double time() { return _time; }
  // Seconds the current frame advanced the clock by.
  static float deltaTime() { return _deltaTime; }
  // Unscaled time since start: in this engine the virtual clock is the only clock, so it is the
  // same as time(); kept apart because the transaction layer and the log read "real time".
  static double realtimeSinceStartup() { return _time; }
  static long long frameCount() { return _frameCount; }

 private:
  friend class MainLoop;
  static inline double _time = 0;
  static inline float _deltaTime = 0;
  static inline long long _frameCount = 0;
};
