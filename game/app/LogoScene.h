// app: LogoScene, the first scene: it shows the logo and, in its first frame, creates the
// managers, preloads the windows, images and sounds, and gives way to the menu.
#pragma once

#include <string>
#include <vector>

#include "engine/event/EventListener.h"
#include "engine/scene/Scene.h"

class LogoScene : public engine::Scene {
 public:
  static constexpr const char* s_szResList = "Config/LoadingRes.xml";
  static constexpr const char* s_szBackground = "Image/Logo/bg.png";
  static constexpr const char* s_szActor = "Image/Logo/actor.png";
  static constexpr float s_fBackgroundScale = 5.0f;
  static constexpr int s_nLastWndType = 15;

  // Null when the scene's set-up fails.
  static engine::RefPtr<LogoScene> create();

  // Adds the window canvas and the logo, reads the resource list, claims touches and schedules
  // the load step for the next frame. A logo image that cannot be loaded is left out: the logo
  // is decoration and must not keep the game from starting.
  bool init() override;

  // The logo claims no touch while loading; once loaded, it swallows every touch.
  bool OnTouchBegan(const engine::Touch& touch) const;

  // The resource list: image paths of its "res" entries and the positive sound ids of its
  // "sound" entries, in file order; both empty when the list is missing or not XML.
  const std::vector<std::string>& GetImages() const { return m_images; }
  const std::vector<int>& GetSounds() const { return m_sounds; }
  // True once the load step has created every manager and preloaded everything.
  bool IsLoaded() const { return m_loaded; }
  // Why the load step stopped (a configuration file with its line and the parser's message when
  // one was at fault); "" before the step and after a complete load.
  const std::string& GetLoadError() const { return m_loadError; }
  // The empty first child, the window canvas while the logo shows. Non-owning.
  engine::Node* GetCanvas() const { return m_canvas; }

 protected:
  LogoScene() = default;

 private:
  void ReadResList();
  // Creates the managers in their fixed order, stopping at the first that fails: the logo then
  // stays, the reason is logged, and nothing after the failing manager is created or preloaded.
  void LoadStep();
  static bool CreateManagers();

  engine::Node* m_canvas = nullptr;
  std::vector<std::string> m_images;
  std::vector<int> m_sounds;
  bool m_loaded = false;
  std::string m_loadError;
};
