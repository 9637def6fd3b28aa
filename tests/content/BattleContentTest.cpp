// The shipped battle content: every unit record's kind builds its armature from the shipped
// files, with the animations the unit loop plays, every enemy record makes its enemy, and every
// bullet record makes its shot.
#include <string>
#include <vector>

#include "ContentTest.h"
#include "battle/Bullet.h"
#include "battle/Unit.h"
#include "battle/enemy/Enemy.h"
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

// An enemy can be hit once it has shapes, and its attack ends only at a speed above 0 (a
// missing attackRate reads as 0).
TEST_F(BattleContent, EveryEnemyRecordMakesAnEnemyThatCanBeHitAndStrike) {
  const std::vector<int> ids = content::RecordIds("Config/EnemyConfig.xml");
  ASSERT_FALSE(ids.empty());
  for (const int id : ids) {
    const engine::RefPtr<Enemy> enemy = Enemy::CreateEnemy(id);
    ASSERT_NE(enemy, nullptr) << "enemy " << id;
    const sEnemyInfo& info = *enemy->GetInfo();
    EXPECT_FALSE(info.collider.empty()) << "enemy " << id;
    EXPECT_GT(info.attackRate, 0) << "enemy " << id;
    EXPECT_GT(info.attackTime, 0) << "enemy " << id;
    EXPECT_GT(info.attackRange.length, 0) << "enemy " << id;
  }
}

TEST_F(BattleContent, EveryBulletRecordMakesItsShot) {
  const std::vector<int> ids = content::RecordIds("Config/BulletConfig.xml");
  ASSERT_FALSE(ids.empty());
  for (const int id : ids) EXPECT_NE(Bullet::CreateBullet(id), nullptr) << "bullet " << id;
}

}  // namespace
