#pragma once
// A clean scene and virtual clock for every test.
#include <gtest/gtest.h>

#include "platform/loop/MainLoop.h"
#include "platform/scene/Scene.h"

class SceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    MainLoop::Instance().Reset();
    Scene::Reset();
  }
  void TearDown() override {
    Scene::Reset();
    MainLoop::Instance().Reset();
  }
  MainLoop& loop = MainLoop::Instance();
};
