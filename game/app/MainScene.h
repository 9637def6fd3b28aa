// app: MainScene, the menu: it hosts the stage map, keeps the music going and answers the back
// key; the first menu of the process also shows the video-ad offer.
#pragma once

#include "engine/scene/Scene.h"

class MainScene : public engine::Scene {
 public:
  static constexpr int s_nMusicID = 1000;

  // Null when the scene's set-up fails.
  static engine::RefPtr<MainScene> create();
  // Test hook: the next menu is again the first of the process and shows the offer.
  static void ResetForTest() { s_bOfferShown = false; }

  // Becomes the window canvas, shows the stage map, starts the music, listens for the back key
  // and, the first time in the process, shows the offer window.
  bool init() override;

  // The back key hides a visible exit window, or else shows the offer window in the mode that
  // opens the exit window when the offer is closed. Other keys are ignored.
  void OnKeyRelese(int keyCode);

 protected:
  MainScene() = default;

 private:
  static bool s_bOfferShown;
};
