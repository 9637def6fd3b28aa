// app: GameApp, the application object the host drives: launching runs the logo scene, and the
// trips to the background stop the frame loop and pause the music.
#pragma once

#include "engine/core/Application.h"

class GameApp : public engine::Application {
 public:
  static constexpr double s_fFrameInterval = 1.0 / 60.0;
  static constexpr float s_fDesignWidth = 720;
  static constexpr float s_fDesignHeight = 480;

  // Sets the frame interval and the design resolution (exact fit) and runs a new LogoScene;
  // false only when the logo scene cannot be made.
  bool launched() override;
  // Stops the frame loop and pauses the music.
  void enteredBackground() override;
  // Restarts the frame loop and resumes the music when it is switched on.
  void enteredForeground() override;
};
