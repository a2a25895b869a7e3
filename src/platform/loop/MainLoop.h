#pragma once
// The frame, in one place:
//   1. the virtual clock advances;
//   2. the main-thread queue runs what other threads handed over, in arrival order (a bounded
//      share a frame);
//   3. due tasks resume;
//   4. tweens advance and their callbacks run;
//   5. Update of every enabled behaviour runs;
//   6. the renderer draws (window mode only);
//   7. objects destroyed during the frame are freed.
// Tests drive it with RunFor/RunFrames; the app with RunRealtime at 60 frames per second.
#include <functional>
#include <vector>

class MainLoop {
 public:
  enum class Phase { Tweens, Update, Render, EndOfFrame };
  using PhaseHandler = std::function<void(float deltaTime)>;

  static MainLoop& Instance();

  static constexpr float kFrameSeconds = 1.0f / 60.0f;

  // One frame of `deltaTime` seconds; game time advances by that times Time::timeScale().
  void RunFrame(float deltaTime = kFrameSeconds);
  void RunFrames(int count, float deltaTime = kFrameSeconds);
  // Runs frames of `deltaTime` until `seconds` of frame time have passed (game time as well,
  // unless the game is paused).
  void RunFor(double seconds, float deltaTime = kFrameSeconds);
  // Runs frames until `done` returns true or `maxSeconds` of frame time pass; returns done().
  bool RunUntil(const std::function<bool()>& done, double maxSeconds, float deltaTime = kFrameSeconds);
  // Runs against the wall clock at 60 frames per second, the virtual clock advancing `timeScale`
  // times as fast, until Quit() is called. Returns the exit code given to Quit.
  int RunRealtime(double timeScale);
  void Quit(int exitCode = 0) { _quitRequested = true; _exitCode = exitCode; }
  bool QuitRequested() const { return _quitRequested; }

  // The scene, the tweens and the renderer hook themselves into their phase.
  int AddPhaseHandler(Phase phase, PhaseHandler handler);
  void RemovePhaseHandler(int id);

  // Tests: back to frame 0 with no tasks, no queued work and no pending quit.
  void Reset();

 private:
  struct Handler {
    int id;
    Phase phase;
    PhaseHandler run;
  };
  void RunPhase(Phase phase, float deltaTime);

  std::vector<Handler> _handlers;
  int _nextHandlerId = 1;
  bool _quitRequested = false;
  int _exitCode = 0;
};
