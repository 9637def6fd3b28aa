// A fixture that gives each test a fresh engine with a running scene, stepped by hand.
#pragma once

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/scene/Scene.h"

namespace engine::testing {

constexpr float kFrame = 1.0f / 60.0f;

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Core::reset();
    scene_ = Scene::create();
    Core::instance().runWithScene(scene_);
    step();
  }
  void TearDown() override {
    scene_.reset();
    Core::reset();
  }

  static void step(int frames = 1) {
    for (int i = 0; i < frames; ++i) Core::instance().step(kFrame);
  }

  RefPtr<Scene> scene_;
};

}  // namespace engine::testing
