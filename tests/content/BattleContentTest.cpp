// The shipped battle content: every unit record's kind builds its armature from the shipped
// files, with the animations the unit loop plays, and every bullet record makes its shot.
#include <string>
#include <vector>

#include "ContentTest.h"
#include "battle/Bullet.h"
#include "battle/Unit.h"
#include "engine/armature/ArmatureFactory.h"
#include "fx/ParticleManager.h"
#include "support/OffscreenTest.h"

namespace {

const char* const kUnitAnimations[] = {"start", "idle", "attack", "reload", "die"};

class BattleContent : public engine::testing::OffscreenTest {
 protected:
  void SetUp() override {
    OffscreenTest::SetUp();
    engine::FileReader::shared().setSearchPaths({content::kAssets});
    engine::ArmatureFactory::shared().removeAllData();
    DataCenter::ResetForTest();
    ASSERT_TRUE(DataCenter::GetInstance()->Create());
    ParticleManager::ResetForTest();
    ASSERT_TRUE(ParticleManager::GetInstance()->Create("Config/ParticleConfig.xml"));
  }
  void TearDown() override {
    ParticleManager::ResetForTest();
    DataCenter::ResetForTest();
    engine::ArmatureFactory::shared().removeAllData();
    engine::FileReader::shared().setSearchPaths({});
    OffscreenTest::TearDown();
  }
};

TEST_F(BattleContent, EveryUnitRecordBuildsItsKindsArmature) {
  const std::vector<int> ids = content::RecordIds("Config/UnitConfig.xml");
  ASSERT_FALSE(ids.empty());
  for (const int id : ids) {
    const engine::RefPtr<engine::Node> preview = Unit::CreatePreview(id);
    const auto* armature = dynamic_cast<const engine::Armature*>(preview.get());
    ASSERT_NE(armature, nullptr) << "unit " << id;
    EXPECT_GT(armature->childCount(), 0u) << "unit " << id;
    for (const char* animation : kUnitAnimations) {
      EXPECT_TRUE(armature->hasAnimation(animation)) << "unit " << id << " " << animation;
    }
  }
}

TEST_F(BattleContent, EveryBulletRecordMakesItsShot) {
  const std::vector<int> ids = content::RecordIds("Config/BulletConfig.xml");
  ASSERT_FALSE(ids.empty());
  for (const int id : ids) EXPECT_NE(Bullet::CreateBullet(id), nullptr) << "bullet " << id;
}

}  // namespace
