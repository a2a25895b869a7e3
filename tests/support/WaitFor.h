#pragma once
// Runs main-loop frames until `done` holds, for tests whose other side is a real local server
// (its answers take wall time). The frames do not advance the virtual clock, so no timer of the
// code under test moves while the test waits for the network. The wall limit only stops a
// broken test from hanging; it is never what a test checks.
#include <chrono>
#include <functional>
#include <thread>

#include "platform/loop/MainLoop.h"

inline bool WaitFor(const std::function<bool()>& done, double wallLimitSeconds = 20) {
  auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallLimitSeconds);
  while (!done()) {
    if (std::chrono::steady_clock::now() > end) return false;
    MainLoop::Instance().RunFrame(0.0f);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}
