// Starts the game in the benchmark's process as the desktop player does: every manager afresh,
// settings in memory, a null audio engine, the build's assets (or those of the folder named by
// VARNOK_BENCH_ASSETS_DIR, to time two builds on the same content), and frames of 1/60 s drawn
// into an offscreen canvas of the design size.
#pragma once

#include <cstdlib>
#include <memory>

#include "app/AppInit.h"
#include "app/MainScene.h"
#include "config/DataCenter.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/backend/Canvas.h"
#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "engine/io/FileReader.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/TextureCache.h"
#include "fx/ParticleManager.h"
#include "fx/SoundManager.h"
#include "save/SaveDataCenter.h"
#include "ui/UIManager.h"

namespace bench {

inline void ResetGame() {
  engine::Core::reset();
  UIManager::ResetForTest();
  ParticleManager::ResetForTest();
  SoundManager::ResetForTest();
  SaveDataCenter::ResetForTest();
  DataCenter::ResetForTest();
  MainScene::ResetForTest();
  engine::TextureCache::shared().removeAll();
}

class GameStart {
 public:
  GameStart() : canvas_(engine::Canvas::createOffscreen(720, 480)) {
    engine::AudioEngine::setShared(std::make_unique<engine::NullAudioEngine>());
  }
  ~GameStart() {
    ResetGame();
    engine::AudioEngine::setShared(nullptr);
    engine::SettingsStore::setShared(nullptr);
  }
  GameStart(const GameStart&) = delete;
  GameStart& operator=(const GameStart&) = delete;

  // From a fresh process state to the first drawn frame of the menu; false when the menu never
  // came within a second of frames.
  bool ToMenu() {
    ResetGame();
    engine::SettingsStore::setShared(engine::SettingsStore::openInMemory());
    const char* assets = std::getenv("VARNOK_BENCH_ASSETS_DIR");
    engine::FileReader::shared().setSearchPaths({assets ? assets : VARNOK_BENCH_ASSETS});
    engine::Core& core = engine::Core::instance();
    core.setRenderer(canvas_ ? &canvas_->renderer() : nullptr);
    engine::Application* app = VarnokAppInit();
    if (!app || !app->launched()) return false;
    for (int frame = 0; frame < 60; ++frame) {
      Step();
      if (dynamic_cast<MainScene*>(core.runningScene())) return true;
    }
    return false;
  }

  static void Step() { engine::Core::instance().step(1.0f / 60.0f); }

 private:
  std::unique_ptr<engine::Canvas> canvas_;
};

}  // namespace bench
