// The shipped effects and sounds: every effect the game or its records name builds from the
// shipped images and particle files, the backgrounds cover the battlefield, every sound id the
// game plays is configured with a shipped file, and the resource list names only what exists.
#include <tinyxml2.h>

#include <set>
#include <string>
#include <vector>

#include "ContentTest.h"
#include "engine/io/SettingsStore.h"
#include "engine/scene/SpriteFrameCache.h"
#include "fx/ParticleManager.h"
#include "fx/SoundManager.h"
#include "support/OffscreenTest.h"

namespace {

using engine::testing::OffscreenTest;

// The effects the game code asks for by name.
const char* const kNamedEffects[] = {"Arrow",  "DropCoin",    "Explode", "Fire",
                                     "Laser",  "Mine",        "Reload",  "Rock",
                                     "Rocket", "UpgradeFlag", "Wifi",    "WifiEx"};
// The fire and laser fighters strike on every event of their effect; the balance report counts
// three strikes a play.
const char* const kStrikingEffects[] = {"Fire", "Laser"};
constexpr int kStrikesPerPlay = 3;
// Click, unit states and attacks, explosions, enemy deaths and freeze, hits, coin, star, music.
const int kSoundIds[] = {1,   100, 101, 102, 103, 104, 105, 106, 107, 108,
                         109, 110, 200, 201, 202, 203, 300, 301, 1000};
constexpr int kMusicId = 1000;
const char* const kLoadingRes = "Config/LoadingRes.xml";
const char* const kParticleConfig = "Config/ParticleConfig.xml";

// The children of a Config file's root with their string attribute, in file order.
std::vector<std::string> Attributes(const std::string& path, const char* element,
                                    const char* attribute) {
  const std::string text = GetEncFileData(path);
  tinyxml2::XMLDocument document;
  std::vector<std::string> values;
  if (document.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) return values;
  for (const tinyxml2::XMLElement* e = document.RootElement()->FirstChildElement(element);
       e != nullptr; e = e->NextSiblingElement(element)) {
    if (const char* value = e->Attribute(attribute)) values.emplace_back(value);
  }
  return values;
}

// The shipped effects, drawn offscreen into the design area.
class EffectsContent : public OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    engine::FileReader::shared().setSearchPaths({content::kAssets});
    engine::SpriteFrameCache::shared().removeAll();
    ParticleManager::ResetForTest();
    ASSERT_TRUE(ParticleManager::GetInstance()->Create(kParticleConfig));
  }
  void TearDown() override {
    ParticleManager::ResetForTest();
    engine::SpriteFrameCache::shared().removeAll();
    engine::FileReader::shared().setSearchPaths({});
    OffscreenTest::TearDown();
  }

  // Builds the effect into the running scene and lets it run a while, so that the parts of
  // compositions and emitters are built too; false when anything of it cannot be built.
  ::testing::AssertionResult Builds(const std::string& id) {
    engine::RefPtr<ParticleBase> effect = ParticleManager::GetInstance()->CreateParticle(id);
    if (!effect) return ::testing::AssertionFailure() << "effect \"" << id << "\" does not build";
    effect->setPosition(360, 240);
    scene_->addChild(effect);
    step(30);
    // An effect that has ended may have left; one still here shows something.
    const bool empty = effect->parent() != nullptr && effect->childCount() == 0;
    scene_->removeAllChildren();
    if (empty) return ::testing::AssertionFailure() << "effect \"" << id << "\" shows nothing";
    return ::testing::AssertionSuccess();
  }
};

TEST_F(EffectsContent, EveryDefinedEffectBuildsFromTheShippedFiles) {
  const std::vector<std::string> ids = Attributes(kParticleConfig, "Particle", "id");
  ASSERT_FALSE(ids.empty());
  for (const std::string& id : ids) EXPECT_TRUE(Builds(id));
}

TEST_F(EffectsContent, EveryEffectTheGameNamesIsDefined) {
  for (const char* id : kNamedEffects) EXPECT_TRUE(Builds(id));
}

TEST_F(EffectsContent, TheStrikingEffectsRaiseTheirEventsAndEnd) {
  for (const char* id : kStrikingEffects) {
    engine::RefPtr<ParticleBase> effect = ParticleManager::GetInstance()->CreateParticle(id);
    ASSERT_TRUE(effect) << id;
    int events = 0;
    effect->setEventCallFunc([&](ParticleBase*, const std::string&) { ++events; });
    scene_->addChild(effect);
    for (int frame = 0; frame < 300 && effect->parent() != nullptr; ++frame) step();
    EXPECT_EQ(events, kStrikesPerPlay) << id;
    EXPECT_EQ(effect->parent(), nullptr) << id << " stays after its play";
  }
}

// With the shipped configuration records loaded, for the effects they name.
using EffectsOfRecords = content::ContentTestOf<EffectsContent>;

TEST_F(EffectsOfRecords, EveryStageBackgroundAndBulletEffectIsDefined) {
  const DataCenter& data = *DataCenter::GetInstance();
  int stages = 0;
  while (const sStageInfo* stage = data.GetStageInfo(stages)) {
    EXPECT_TRUE(Builds(stage->bg)) << "stage index " << stages;
    ++stages;
  }
  EXPECT_GT(stages, 0);
  std::set<std::string> bulletEffects;
  for (int id : content::RecordIds("Config/BulletConfig.xml")) {
    const sBulletInfo* bullet = data.GetBulletInfo(id);
    ASSERT_NE(bullet, nullptr) << "bullet " << id;
    bulletEffects.insert(bullet->res);
    bulletEffects.insert(bullet->explodeRes);
  }
  for (const std::string& effect : bulletEffects) EXPECT_TRUE(Builds(effect)) << "a bullet's";
}

TEST_F(EffectsContent, EveryBackgroundCoversTheBattlefield) {
  for (const char* id : {"10001", "10002", "10003", "10004"}) {
    engine::RefPtr<ParticleBase> background = ParticleManager::GetInstance()->CreateParticle(id);
    ASSERT_TRUE(background) << id;
    background->setPosition(360, 240);
    scene_->addChild(background);
    step(2);  // a composition builds its parts on its first update
    frame_.reset();
    // A grid of points over the whole area, its edges included: none is left undrawn (black).
    for (float x = 0.5f; x < 720; x += 71.9f) {
      for (float y = 0.5f; y < 480; y += 47.9f) {
        EXPECT_FALSE(at({x, y}) == engine::testing::kBlack) << id << " at " << x << ", " << y;
      }
    }
    scene_->removeAllChildren();
  }
}

class SoundsContent : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::FileReader::shared().setSearchPaths({content::kAssets});
    engine::SettingsStore::setShared(engine::SettingsStore::openInMemory());
    SoundManager::ResetForTest();
    ASSERT_TRUE(SoundManager::GetInstance()->Create());
  }
  void TearDown() override {
    SoundManager::ResetForTest();
    engine::SettingsStore::setShared(nullptr);
    engine::FileReader::shared().setSearchPaths({});
  }
};

TEST_F(SoundsContent, EverySoundTheGamePlaysIsConfiguredWithAShippedFile) {
  for (int id : kSoundIds) {
    const SoundManager::sSoundInfo* info = SoundManager::GetInstance()->GetSoundInfo(id);
    ASSERT_NE(info, nullptr) << "sound " << id;
    EXPECT_EQ(info->type, id == kMusicId ? 1 : 2) << "sound " << id;
    EXPECT_GE(info->delay, 0.0f) << "sound " << id;
    EXPECT_TRUE(engine::FileReader::shared().exists(info->name)) << info->name;
  }
}

TEST_F(SoundsContent, TheResourceListNamesShippedImagesAndConfiguredSounds) {
  const std::vector<std::string> images = Attributes(kLoadingRes, "res", "res");
  EXPECT_FALSE(images.empty());
  for (const std::string& image : images) {
    EXPECT_TRUE(engine::FileReader::shared().exists(image)) << image;
  }
  const std::vector<std::string> sounds = Attributes(kLoadingRes, "sound", "id");
  EXPECT_EQ(sounds.size(), std::size(kSoundIds));
  for (const std::string& id : sounds) {
    EXPECT_NE(SoundManager::GetInstance()->GetSoundInfo(std::stoi(id)), nullptr) << id;
  }
}

}  // namespace
