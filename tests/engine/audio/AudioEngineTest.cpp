/*
 * Checks that the shared audio engine is a silent recording one by default, that an installed
 * engine takes its place, and that installing null brings back an empty default.
 */
#include "engine/audio/AudioEngine.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/audio/NullAudioEngine.h"

namespace {

using engine::AudioEngine;
using engine::NullAudioEngine;

TEST(AudioEngine, SharedIsANullEngineUntilReplaced) {
  AudioEngine::setShared(nullptr);
  auto* fallback = dynamic_cast<NullAudioEngine*>(&AudioEngine::shared());
  ASSERT_NE(fallback, nullptr);
  EXPECT_EQ(&AudioEngine::shared(), fallback);

  auto installed = std::make_unique<NullAudioEngine>();
  // Ownership moves into setShared below, so the address is taken first.
  NullAudioEngine* expected = installed.get();
  AudioEngine::setShared(std::move(installed));
  AudioEngine::shared().stopMusic();
  EXPECT_EQ(&AudioEngine::shared(), expected);
  EXPECT_EQ(expected->calls().size(), 1u);

  AudioEngine::setShared(nullptr);
  auto* fresh = dynamic_cast<NullAudioEngine*>(&AudioEngine::shared());
  ASSERT_NE(fresh, nullptr);
  EXPECT_TRUE(fresh->calls().empty());
}

}  // namespace
