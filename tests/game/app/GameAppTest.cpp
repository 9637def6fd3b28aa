/*
 * Checks how the application object is made, what a launch sets up and how the game reacts to
 * going into the background. The hook test calls VarnokAppInit directly and reads its log. The
 * fixture tests start the game through Launch, which takes the asset folder and the number of
 * frames to run, and then read the engine core, the running scene and the audio engine.
 */
#include "app/GameApp.h"

#include <gtest/gtest.h>

#include <string>

#include "app/LogoScene.h"
#include "engine/base/Log.h"
#include "game/app/StartUpTest.h"

namespace {

class GameAppTest : public startup::StartUpTest {};

TEST(GameApp, TheHookLogsItsNameAndMakesOneApplication) {
  // Verbose logging is on just for the two hook calls and goes off before the first ASSERT, so a
  // failure cannot leave it on for later tests.
  engine::setVerboseLogging(true);
  ::testing::internal::CaptureStderr();
  engine::Application* first = VarnokAppInit();
  engine::Application* second = VarnokAppInit();
  const std::string log = ::testing::internal::GetCapturedStderr();
  engine::setVerboseLogging(false);
  EXPECT_NE(log.find("VarnokAppInit"), std::string::npos) << log;
  ASSERT_NE(dynamic_cast<GameApp*>(first), nullptr);
  EXPECT_EQ(first, second);
}

TEST_F(GameAppTest, LaunchSetsTheFrameAndTheDesignAreaAndRunsTheLogo) {
  engine::Core& core = engine::Core::instance();
  // Values that differ from the expected ones go in first, so the checks pass only if the launch
  // overwrites them: 0.5 becomes 1/60 and 100 by 100 becomes 720 by 480.
  core.setFrameInterval(0.5);
  core.setDesignResolution({100, 100}, engine::ResolutionPolicy::ExactFit);
  Launch(startup::kAssets, 1);
  EXPECT_DOUBLE_EQ(core.frameInterval(), 1.0 / 60.0);
  EXPECT_FLOAT_EQ(core.designSize().width, 720);
  EXPECT_FLOAT_EQ(core.designSize().height, 480);
  EXPECT_NE(Running<LogoScene>(), nullptr);
}

TEST_F(GameAppTest, TheBackgroundStopsFramesAndMusicUntilTheForeground) {
  engine::Application& app = Launch(CopyAssets(), 3);
  ASSERT_NE(Running<MainScene>(), nullptr);
  engine::Core& core = engine::Core::instance();
  ASSERT_TRUE(audio_->isMusicPlaying());

  app.enteredBackground();
  // A step in the background must return false and leave the frame count as it was.
  const uint64_t frames = core.frameCount();
  EXPECT_FALSE(core.step(1.0f / 60.0f));
  EXPECT_EQ(core.frameCount(), frames);
  EXPECT_TRUE(audio_->isMusicPaused());

  app.enteredForeground();
  EXPECT_TRUE(core.step(1.0f / 60.0f));
  EXPECT_TRUE(audio_->isMusicPlaying());

  // Music switched off stays off across the round trip.
  SoundManager::GetInstance()->SwitchMusic(false);
  app.enteredBackground();
  app.enteredForeground();
  EXPECT_TRUE(audio_->isMusicPaused());
}

}  // namespace
