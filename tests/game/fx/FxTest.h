// A fresh engine with a running scene, the fx fixtures on the search path, the frame images
// made in memory and ParticleManager loaded from "Config/ParticleConfig.xml".
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/io/FileReader.h"
#include "engine/scene/Image.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "fx/ParticleManager.h"
#include "support/EngineTest.h"

namespace fxtest {

inline std::string FixtureFolder() {
  return std::string(VARNOK_TEST_FIXTURES) + "/fx";
}

// Collects the movement reports of one effect.
struct Reports {
  std::vector<ParticleBase::MovementEventType> types;

  void Watch(ParticleBase& effect) {
    effect.setMovementEventCallFunc(
        [this, &effect](ParticleBase* reporter, ParticleBase::MovementEventType type) {
          EXPECT_EQ(reporter, &effect);
          types.push_back(type);
        });
  }
};

class FxTest : public engine::testing::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    engine::FileReader::shared().setSearchPaths({FixtureFolder()});
    ClearCaches();
    // Sizes tell the frames apart: f1 is 4 pixels square, f2 6, f3 8.
    AddImage("Image/fx/f1.png", 4, 4);
    AddImage("Image/fx/f2.png", 6, 6);
    AddImage("Image/fx/f3.png", 8, 8);
    AddImage("Image/fx/sheet.png", 8, 4);
    ParticleManager::ResetForTest();
    ASSERT_TRUE(ParticleManager::GetInstance()->Create("Config/ParticleConfig.xml"));
  }
  void TearDown() override {
    EngineTest::TearDown();
    ParticleManager::ResetForTest();
    ClearCaches();
    engine::FileReader::shared().setSearchPaths({});
  }

  static void AddImage(const std::string& name, int width, int height) {
    ASSERT_TRUE(engine::TextureCache::shared().add(name, engine::Image(width, height)));
  }
  static void ClearCaches() {
    engine::TextureCache::shared().removeAll();
    engine::SpriteFrameCache::shared().removeAll();
  }

  // A new effect, added to the running scene at (100, 100); null when it cannot be built.
  engine::RefPtr<ParticleBase> Add(const std::string& id) {
    engine::RefPtr<ParticleBase> effect = ParticleManager::GetInstance()->CreateParticle(id);
    if (effect) {
      effect->setPosition(100, 100);
      scene_->addChild(effect);
    }
    return effect;
  }

  // Plays the effect until it ends; its one end report removes it and drops the last reference
  // while the report is still being made, which must be safe.
  void ExpectTheEndReportMayDropTheEffect(const std::string& id, int frames) {
    engine::RefPtr<ParticleBase> effect = Add(id);
    ASSERT_NE(effect, nullptr);
    int reportCount = 0;
    effect->setMovementEventCallFunc([&](ParticleBase* reporter, ParticleBase::MovementEventType) {
      ++reportCount;
      reporter->RemoveSelf();
      effect.reset();
    });
    step(frames);
    EXPECT_EQ(reportCount, 1);
    EXPECT_EQ(scene_->childCount(), 0u);
  }

  // The sprite a frame effect shows.
  static engine::Sprite* SpriteOf(const ParticleBase& effect) {
    if (effect.childCount() != 1) return nullptr;
    return dynamic_cast<engine::Sprite*>(effect.children()[0].get());
  }
  // Which in-memory image the sprite shows, by its width (4, 6 or 8); 0 without one.
  static float ShownWidth(const ParticleBase& effect) {
    const engine::Sprite* sprite = SpriteOf(effect);
    return sprite != nullptr ? sprite->contentSize().width : 0.0f;
  }
};

}  // namespace fxtest
