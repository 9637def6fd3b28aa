/*
 * Configures the core, starts the first scene and passes background and foreground changes on to
 * the frame loop and the sound manager.
 */
#include "app/GameApp.h"

#include "app/LogoScene.h"
#include "engine/core/Core.h"
#include "fx/SoundManager.h"

bool GameApp::launched() {
  engine::Core& core = engine::Core::instance();
  // The interval and resolution are set before the logo scene is created, so its set-up can
  // already rely on them.
  core.setFrameInterval(s_fFrameInterval);
  core.setDesignResolution({s_fDesignWidth, s_fDesignHeight}, engine::ResolutionPolicy::ExactFit);
  const engine::RefPtr<LogoScene> logo = LogoScene::create();
  if (!logo) return false;
  core.runWithScene(logo);
  return true;
}

void GameApp::enteredBackground() {
  engine::Core::instance().stopLoop();
  SoundManager::GetInstance()->OnEnterBackground();
}

void GameApp::enteredForeground() {
  engine::Core::instance().startLoop();
  SoundManager::GetInstance()->OnEnterForeground();
}
