#pragma once
// A clean scene and virtual clock (and every other process-wide state) for every test.
#include <gtest/gtest.h>

#include "platform/loop/MainLoop.h"
#include "platform/scene/Scene.h"
#include "support/ProcessState.h"

class SceneFixture : public ::testing::Test {
 protected:
  ProcessState processState;
  // Before the members of the test go: the scene's objects may point at them.
  void TearDown() override { ProcessState::Reset(); }
  MainLoop& loop = MainLoop::Instance();
};
