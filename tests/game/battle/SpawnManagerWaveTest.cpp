#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "battle/SpawnManager.h"
#include "battle/enemy/Enemy.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListener.h"
#include "engine/io/FileReader.h"
#include "game/battle/EnemyBattleTest.h"

namespace {

using enemy_test::kSecond;

constexpr int kEnemyType = 1;

class SpawnManagerWaveTest : public enemy_test::EnemyBattleTest {
 protected:
  // Every enemy on the field, in id order.
  std::vector<Enemy*> Enemies() {
    std::vector<Enemy*> enemies;
    for (const auto& [id, thing] : battle().GetThingByType(kEnemyType)) {
      enemies.push_back(dynamic_cast<Enemy*>(thing));
    }
    return enemies;
  }
  // Kills every enemy on the field and steps until their remains have gone.
  void ClearField() {
    for (Enemy* enemy : Enemies()) enemy->BeHurt(nullptr, 1e6f);
    for (int frame = 0; frame < 2 * kSecond && Count(kEnemyType) != 0; ++frame) step();
    ASSERT_EQ(Count(kEnemyType), 0u);
  }
};

TEST_F(SpawnManagerWaveTest, AClearedFieldBringsTheNextWaveForward) {
  Enter(enemy_test::kStageEarlyWave);
  EXPECT_EQ(spawner().GetWaveIndex(), 1);
  ASSERT_EQ(Count(kEnemyType), 1u) << "the first wave's enemy comes on the first frame";

  // Its set ends after 2 s, but the enemy still stands: the second wave waits.
  step(3 * kSecond);
  EXPECT_EQ(spawner().GetWaveIndex(), 1);
  EXPECT_TRUE(spawner().GetRunningSets().empty());

  ClearField();
  step();
  EXPECT_EQ(spawner().GetWaveIndex(), 2) << "started at " << spawner().GetElapsed() << " s";
  EXPECT_LT(spawner().GetElapsed(), 10.0f);

  // The third wave keeps its own time while the second wave's enemy stands.
  step(10 * kSecond);
  EXPECT_EQ(spawner().GetWaveIndex(), 2);
  EXPECT_EQ(Count(kEnemyType), 1u);
}

TEST_F(SpawnManagerWaveTest, TheFirstWaveWaitsForItsTimeOnAnEmptyField) {
  Enter(enemy_test::kStageQuiet);
  step(5 * kSecond);
  EXPECT_EQ(spawner().GetWaveIndex(), 0);
  EXPECT_EQ(battle().GetGameState(), GameScene::s_nStatePlaying);
}

TEST_F(SpawnManagerWaveTest, EachWaveAnnouncesItsNumberProgressAndDuration) {
  struct Heard {
    int wave;
    float progress;
    float duration;
  };
  std::vector<Heard> heard;
  const engine::RefPtr<engine::CustomListener> listener =
      engine::CustomListener::create(SpawnManager::s_szNextWaveEvent, [&heard](void* data) {
        const auto* info = static_cast<const SpawnManager::sNextWaveInfo*>(data);
        heard.push_back({info->wave, info->progress, info->duration});
      });
  engine::Core::instance().events().addListener(listener, 1);

  // The first wave holds no sets, so the field is clear and the second follows at once.
  Enter(enemy_test::kStageProgress);
  step();
  engine::Core::instance().events().removeListener(listener.get());

  ASSERT_EQ(heard.size(), 2u);
  EXPECT_EQ(heard[0].wave, 1);
  EXPECT_FLOAT_EQ(heard[0].progress, 0.75f);
  EXPECT_FLOAT_EQ(heard[0].duration, 30.0f);
  EXPECT_EQ(heard[1].wave, 2);
  EXPECT_FLOAT_EQ(heard[1].progress, 1.0f);
  EXPECT_FLOAT_EQ(heard[1].duration, 10.0f);
  EXPECT_TRUE(spawner().IsSpawnOver());
}

TEST_F(SpawnManagerWaveTest, ASetWaitsItsDelayThenSpawnsOnceAGapHasRunDown) {
  Enter(enemy_test::kStageSetTiming);
  std::vector<float> spawnedAt;
  size_t seen = 0;
  for (int frame = 0; frame < 15 * kSecond; ++frame) {
    if (Count(kEnemyType) != seen) {
      seen = Count(kEnemyType);
      spawnedAt.push_back(spawner().GetElapsed());
    }
    // The last wave has started, but the plan is over only once its set has ended.
    if (frame == 9 * kSecond || frame == 11 * kSecond) {
      EXPECT_EQ(spawner().IsSpawnOver(), frame > 10 * kSecond) << "frame " << frame;
    }
    step();
  }
  ASSERT_FALSE(spawnedAt.empty());
  EXPECT_GE(spawnedAt.front(), 2.0f);
  EXPECT_LT(spawnedAt.front(), 2.0f + 1.5f / kSecond);
  for (size_t i = 1; i < spawnedAt.size(); ++i) {
    const float gap = spawnedAt[i] - spawnedAt[i - 1];
    EXPECT_GE(gap, 1.0f - 0.5f / kSecond) << "spawn " << i;
    EXPECT_LT(gap, 1.0f + 1.5f / kSecond) << "spawn " << i;
  }
  EXPECT_LT(spawnedAt.back(), 10.0f);
  EXPECT_EQ(spawnedAt.size(), 8u) << "at 2 s, then at whole frames of a second up to 10 s";
}

TEST_F(SpawnManagerWaveTest, EnemiesComeOnTheSetsLanesAtTheRightEdgeWithinThreeUnits) {
  Enter(enemy_test::kStageLanes);
  step(3 * kSecond);
  std::set<int> ids;
  std::set<int> lanes;
  for (Enemy* enemy : Enemies()) {
    ASSERT_NE(enemy, nullptr);
    ids.insert(enemy->GetInfo()->id);
    if (enemy->GetInfo()->id == 9) continue;  // the zapper walks on; the others stand
    EXPECT_FLOAT_EQ(enemy->position().x, 770.0f);
    int lane = -1;
    for (int i = 0; i < 3; ++i) {
      if (std::abs(enemy->position().y - enemy_test::kLaneY[i]) <= 3.0f) lane = i;
    }
    EXPECT_NE(lane, -1) << "y " << enemy->position().y;
    lanes.insert(lane);
  }
  EXPECT_GT(Enemies().size(), 10u);
  EXPECT_EQ(ids, (std::set<int>{9, 20}));
  EXPECT_EQ(lanes, (std::set<int>{0, 1, 2}));
}

TEST_F(SpawnManagerWaveTest, ASetThatCanPlaceNothingLogsOnceAndTheBattleGoesOn) {
  // Kind 2 finds no skeleton under its name: the fixture's loaded copy goes, and a file that does
  // not load shadows the shipped one.
  engine::ArmatureFactory::shared().removeData("Enemy2");
  std::vector<std::string> paths = engine::FileReader::shared().searchPaths();
  paths.insert(paths.begin(), std::string(VARNOK_TEST_FIXTURES) + "/enemy-skeleton-unloadable");
  engine::FileReader::shared().setSearchPaths(paths);
  ::testing::internal::CaptureStderr();
  Enter(enemy_test::kStageBadSets);
  step(2 * kSecond);
  const std::string log = ::testing::internal::GetCapturedStderr();

  EXPECT_EQ(Count(kEnemyType), 0u);
  for (const char* reason :
       {"without enemies", "without lanes", "lane 5", "id 99", "kind 10", "Enemy2/skeleton.xml"}) {
    EXPECT_NE(log.find(reason), std::string::npos) << reason << " in:\n" << log;
  }
  // One line a set, one for the scene's preload of the stage's kinds and one for the HUD's
  // preview of the coming kind 2.
  EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 8) << "one line a set:\n" << log;
  EXPECT_TRUE(spawner().IsSpawnOver());
  EXPECT_EQ(battle().GetGameState(), GameScene::s_nStateWin);
}

}  // namespace
