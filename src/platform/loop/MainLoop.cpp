/*
 * Drives the program frame by frame: a frame moves the static clock in Time, drains handed-over
 * work, resumes due tasks and then calls the registered handlers phase by phase. The other Run
 * methods all go through RunFrame and differ in when they stop and what frame length they pass.
 * The clock has to move first, because task waits compare against it.
 */
#include "platform/loop/MainLoop.h"

#include <chrono>
#include <thread>

#include "platform/loop/MainThreadDispatcher.h"
#include "platform/loop/TaskScheduler.h"
#include "platform/loop/Time.h"

MainLoop& MainLoop::Instance() {
  static MainLoop loop;
  return loop;
}

void MainLoop::RunFrame(float frameSeconds) {
  // At a time scale of 0.5, a frame of 0.02 s moves game time by 0.01 s and real time by 0.02 s.
  const float deltaTime = frameSeconds * Time::_timeScale;
  Time::_deltaTime = deltaTime;
  Time::_time += deltaTime;
  Time::_realtime += frameSeconds;
  Time::_frameCount += 1;
  MainThreadDispatcher::RunPending();
  TaskScheduler::Instance().ResumeDue();
  RunPhase(Phase::Tweens, deltaTime);
  RunPhase(Phase::Update, deltaTime);
  RunPhase(Phase::Render, deltaTime);
  RunPhase(Phase::EndOfFrame, deltaTime);
}

void MainLoop::RunPhase(Phase phase, float deltaTime) {
  // Index loop: a handler may add another.
  for (size_t i = 0; i < _handlers.size(); ++i) {
    if (_handlers[i].phase != phase) continue;
    auto run = _handlers[i].run;  // a copy: the handler may remove itself
    run(deltaTime);
  }
}

void MainLoop::RunFrames(int count, float deltaTime) {
  for (int i = 0; i < count; ++i) RunFrame(deltaTime);
}

// Both count the frames' own seconds, so that they end while the game is paused too.
void MainLoop::RunFor(double seconds, float deltaTime) {
  // The 1e-9 in the loop test absorbs rounding in the summed frame times, which could otherwise
  // add an extra frame.
  double end = Time::realtimeSinceStartup() + seconds;
  while (Time::realtimeSinceStartup() + 1e-9 < end) RunFrame(deltaTime);
}

bool MainLoop::RunUntil(const std::function<bool()>& done, double maxSeconds, float deltaTime) {
  double end = Time::realtimeSinceStartup() + maxSeconds;
  while (!done()) {
    // The limit is tested after done(), so a condition met by the last frame still counts.
    if (Time::realtimeSinceStartup() >= end) return false;
    RunFrame(deltaTime);
  }
  return true;
}

int MainLoop::RunRealtime(double timeScale) {
  using Clock = std::chrono::steady_clock;
  const auto frame = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
  auto next = Clock::now();
  auto last = next;
  while (!_quitRequested) {
    auto now = Clock::now();
    double wall = std::chrono::duration<double>(now - last).count();
    last = now;
    // A stall (a debugger, a slow disk) must not make every timer fire at once.
    if (wall > 0.25) wall = 0.25;
    // The scale is applied to the frame length, so realtimeSinceStartup() speeds up too, and
    // Time::timeScale() multiplies on top for game time.
    RunFrame(static_cast<float>(wall * timeScale));
    next += frame;
    now = Clock::now();
    // A late frame restarts the schedule from now, so no burst of frames follows to catch up.
    if (next > now) std::this_thread::sleep_until(next);
    else next = now;
  }
  return _exitCode;
}

int MainLoop::AddPhaseHandler(Phase phase, PhaseHandler handler) {
  int id = _nextHandlerId++;
  _handlers.push_back({id, phase, std::move(handler)});
  return id;
}

void MainLoop::RemovePhaseHandler(int id) {
  std::erase_if(_handlers, [id](const Handler& h) { return h.id == id; });
}

// Phase handlers stay registered.
void MainLoop::Reset() {
  TaskScheduler::Instance().Clear();
  MainThreadDispatcher::Clear();
  Time::_time = 0;
  Time::_realtime = 0;
  Time::_timeScale = 1;
  Time::_deltaTime = 0;
  Time::_frameCount = 0;
  _quitRequested = false;
  _exitCode = 0;
}
