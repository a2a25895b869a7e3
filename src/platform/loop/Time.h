#pragma once
// The virtual clock every wait, tween and timer reads. The main loop advances it once a frame;
// tests advance it as fast as they like, so a 10-second turn takes microseconds.

class Time {
 public:
  // Scaled game time since the loop started, in seconds.
  static double time() { return _time; }
  // Seconds the current frame advanced the clock by.
  static float deltaTime() { return _deltaTime; }
  // Unscaled time since start: the frames' own seconds, also while the game is paused. The
  // transaction layer, the log and the automation driver read it.
  static double realtimeSinceStartup() { return _realtime; }
  static long long frameCount() { return _frameCount; }
  // How fast game time runs against the frames: 1 normally, 0 while the game is paused (the
  // social network's own screen covers it). Waits, tweens and timers stand still meanwhile.
  static float timeScale() { return _timeScale; }
  static void SetTimeScale(float scale) { _timeScale = scale > 0 ? scale : 0; }

 private:
  friend class MainLoop;
  static inline double _time = 0;
  static inline double _realtime = 0;
  static inline float _deltaTime = 0;
  static inline float _timeScale = 1;
  static inline long long _frameCount = 0;
};
