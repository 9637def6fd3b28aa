// A fixture for the platform bridges: a fresh engine, and the desktop stand-in Java side of the
// build's classes installed as the shared bridge, with answers sent from its worker thread.
#pragma once

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

#include "BuildSettings.h"
#include "engine/bridge/DesktopJavaSide.h"
#include "support/EngineTest.h"

namespace bridgetest {

using namespace std::chrono_literals;

// Waits are bounded: 1000 pauses of 10 ms give any answer 10 s to arrive.
constexpr int kMaxWaits = 1000;
constexpr auto kPause = 10ms;

class BridgeTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    auto side = std::make_unique<engine::DesktopJavaSide>();
    side_ = side.get();
    engine::JavaBridge::setShared(std::move(side));
  }
  void TearDown() override {
    engine::JavaBridge::setShared(nullptr);
    EngineTest::TearDown();
  }

  // Steps frames, pausing between them, until `done` holds or the waits run out.
  static void StepUntil(const std::function<bool()>& done) {
    for (int i = 0; i < kMaxWaits && !done(); ++i) {
      step();
      std::this_thread::sleep_for(kPause);
    }
  }

  // Not owned: the shared bridge owns it until TearDown.
  engine::DesktopJavaSide* side_ = nullptr;
};

}  // namespace bridgetest
