// A fixture for the game's start-up: the engine and every manager start afresh, the settings
// live in memory, a null audio engine records what is played, and the test's own folder can hold
// a copy of the shipped assets to change.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/AppInit.h"
#include "app/MainScene.h"
#include "bridge/ADManager.h"
#include "bridge/ActivityBridge.h"
#include "bridge/HttpManager.h"
#include "config/DataCenter.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/bridge/JavaBridge.h"
#include "engine/core/Application.h"
#include "engine/core/Core.h"
#include "engine/io/FileReader.h"
#include "engine/io/HttpClient.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/TextureCache.h"
#include "fx/ParticleManager.h"
#include "fx/SoundManager.h"
#include "game/guide/GuidProgress.h"
#include "save/EnergyManager.h"
#include "save/SaveDataCenter.h"
#include "support/ClosedPort.h"
#include "support/TestFolder.h"
#include "ui/UIManager.h"

namespace startup {

inline const std::string kAssets = VARNOK_TEST_ASSETS;
inline const std::string kFixtures = std::string(VARNOK_TEST_FIXTURES) + "/app";

// A sound table and resource list that name real (if undecodable) files, for the checks of
// what start-up loads and plays.
inline const char* const kSoundConfig = R"(<Sounds>
  <Sound id="1" name="Sound/click.wav" type="2"/>
  <Sound id="1000" name="Sound/music.ogg" type="1"/>
</Sounds>)";
inline const char* const kLoadingRes = R"(<LoadingRes>
  <res res="Image/Logo/actor.png"/>
  <sound id="1"/>
  <sound id="1000"/>
</LoadingRes>)";

class StartUpTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetAll();
    HttpManager::GetInstance()->SetServer("127.0.0.1", engine::testing::closedLoopbackPort());
    auto audio = std::make_unique<engine::NullAudioEngine>();
    audio_ = audio.get();
    engine::AudioEngine::setShared(std::move(audio));
    engine::SettingsStore::setShared(engine::SettingsStore::openInMemory());
    guid_test::StoreGuidOver();
  }
  void TearDown() override {
    ResetAll();
    engine::AudioEngine::setShared(nullptr);
    engine::SettingsStore::setShared(nullptr);
    engine::JavaBridge::setShared(nullptr);
    engine::FileReader::shared().setSearchPaths({});
  }

  static void ResetAll() {
    // The start-up request must not answer into the next test.
    engine::HttpClient::shared().shutdown();
    EnergyManager::ResetForTest();
    engine::Core::reset();
    HttpManager::ResetForTest();
    ADManager::ResetForTest();
    ActivityBridge::ResetForTest();
    UIManager::ResetForTest();
    ParticleManager::ResetForTest();
    SoundManager::ResetForTest();
    SaveDataCenter::ResetForTest();
    DataCenter::ResetForTest();
    MainScene::ResetForTest();
    engine::TextureCache::shared().removeAll();
  }

  // Starts the game from the given asset folders as the host does: the hook, the launch, and
  // `frames` frames of 1/60 s.
  static engine::Application& Launch(const std::string& assets, int frames) {
    engine::FileReader::shared().setSearchPaths({assets});
    engine::Application* app = VarnokAppInit();
    EXPECT_TRUE(app->launched());
    Step(frames);
    return *app;
  }
  static void Step(int frames) {
    for (int i = 0; i < frames; ++i) engine::Core::instance().step(1.0f / 60.0f);
  }
  template <typename SceneType>
  static SceneType* Running() {
    return dynamic_cast<SceneType*>(engine::Core::instance().runningScene());
  }

  // A copy of the shipped assets in the test's folder, with the sound table and resource list
  // above and the files they name.
  std::string CopyAssets() const {
    std::string copy = folder_.path("assets");
    std::filesystem::copy(kAssets, copy, std::filesystem::copy_options::recursive);
    folder_.write("assets/Config/SoundConfig.xml", kSoundConfig);
    folder_.write("assets/Config/LoadingRes.xml", kLoadingRes);
    folder_.write("assets/Sound/click.wav", "click");
    folder_.write("assets/Sound/music.ogg", "music");
    return copy;
  }

  const engine::testing::TestFolder folder_;
  engine::NullAudioEngine* audio_ = nullptr;
};

}  // namespace startup
